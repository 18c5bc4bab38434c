/*
 * Checks the built-in meshes and the bookkeeping of Mesh without opening a window. One
 * parameterised test takes a name, a vertex count and a box from a table, builds the shape and
 * checks its arrays, size and winding. The plain tests after it cover name lookup, what a copy
 * shares with its source, and normals rebuilt from triangles.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/render/Mesh.h"

namespace engine {
namespace {

// One row of the table; min and max are the corners of the expected box in the mesh's own space.
struct PrimitiveCase {
    const char* name;
    std::size_t vertices;
    Vector3 min;
    Vector3 max;
};

class PrimitiveTest : public ::testing::TestWithParam<PrimitiveCase> {};

TEST_P(PrimitiveTest, BuildsAClosedOutwardFacingShapeOfTheRightSize) {
    const PrimitiveCase& c = GetParam();
    auto mesh = Mesh::Primitive(c.name);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->vertices.size(), c.vertices);
    ASSERT_EQ(mesh->normals.size(), mesh->vertices.size());
    ASSERT_EQ(mesh->uv.size(), mesh->vertices.size());
    ASSERT_EQ(mesh->triangles.size() % 3, 0u);
    for (const Vector3& n : mesh->normals) EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f);
    for (std::uint32_t i : mesh->triangles) ASSERT_LT(i, mesh->vertices.size());

    const MeshBounds b = mesh->bounds();
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(b.min()[axis], c.min[axis], 1e-4f) << c.name << " axis " << axis;
        EXPECT_NEAR(b.max()[axis], c.max[axis], 1e-4f) << c.name << " axis " << axis;
    }
    // Every triangle winds so that its face normal agrees with its vertex normals, and on
    // these convex shapes it points away from the centre.
    for (std::size_t t = 0; t < mesh->triangles.size(); t += 3) {
        const Vector3 a = mesh->vertices[mesh->triangles[t]];
        const Vector3 bb = mesh->vertices[mesh->triangles[t + 1]];
        const Vector3 cc = mesh->vertices[mesh->triangles[t + 2]];
        const Vector3 face = glm::cross(bb - a, cc - a);
        // A triangle with coinciding corners has a zero cross product and so no direction; it
        // would fail the strict comparisons below.
        if (glm::length(face) < 1e-9f) continue;
        const Vector3 n = mesh->normals[mesh->triangles[t]] + mesh->normals[mesh->triangles[t + 1]] +
                          mesh->normals[mesh->triangles[t + 2]];
        EXPECT_GT(glm::dot(face, n), 0.0f) << c.name << " triangle " << t / 3;
        // Plane and Quad are flat, so the offset from their centre lies in the surface and its dot
        // product with the face normal is 0, not above it.
        if (std::string(c.name) != "Plane" && std::string(c.name) != "Quad") {
            EXPECT_GT(glm::dot(face, (a + bb + cc) / 3.0f - b.center), 0.0f)
                << c.name << " triangle " << t / 3;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Mesh, PrimitiveTest,
    ::testing::Values(PrimitiveCase{"Cube", 24, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
                      PrimitiveCase{"Sphere", 25 * 17, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
                      PrimitiveCase{"Capsule", 25 * 18, {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}},
                      PrimitiveCase{"Cylinder", 2 * 25 + 2 * 26, {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}},
                      PrimitiveCase{"Plane", 11 * 11, {-5.0f, 0.0f, -5.0f}, {5.0f, 0.0f, 5.0f}},
                      PrimitiveCase{"Quad", 4, {-0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}},
                      PrimitiveCase{"Ramp", 18, {-0.5f, 0.0f, -0.5f}, {0.5f, 1.0f, 0.5f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Mesh, UnknownPrimitiveIsNullAndNamesAreShared) {
    EXPECT_EQ(Mesh::Primitive("Teapot"), nullptr);
    // This compares pointers: a second lookup must hand out the same mesh, not an equal one.
    EXPECT_EQ(Mesh::Primitive("Sphere"), Mesh::Primitive("Sphere"));
    EXPECT_EQ(Mesh::Primitive("Box")->vertices.size(), Mesh::Primitive("Cube")->vertices.size());
}

TEST(Mesh, CopiesAreNewMeshesToTheRenderer) {
    Mesh a = Mesh::Box();
    Mesh b = a;
    // The copy takes the vertex data but gets an id of its own, so the two can be told apart.
    EXPECT_NE(a.id(), b.id());
    EXPECT_EQ(a.vertices, b.vertices);
    const auto before = b.Revision();
    b.MarkChanged();
    EXPECT_GT(b.Revision(), before);
}

TEST(Mesh, RecalculatedNormalsFollowTheWinding) {
    Mesh m;
    m.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    // The corners run (0,0,0), (0,0,1), (1,0,0), and (0,0,1) x (1,0,0) = (0,1,0).
    m.triangles = {0, 2, 1};  // (c - a) x (b - a) ... wound to face +Y
    m.RecalculateNormals();
    for (const Vector3& n : m.normals) EXPECT_NEAR(glm::distance(n, Vector3(0, 1, 0)), 0.0f, 1e-6f);
}

}  // namespace
}  // namespace engine
