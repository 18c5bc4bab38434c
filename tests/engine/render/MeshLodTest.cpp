#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Mesh.h"
#include "engine/render/MeshLod.h"

namespace engine {
namespace {

TEST(MeshLodTest, OnlyTheSharedRoundBuiltInsHaveLighterVersions) {
    for (const char* name : {"Sphere", "Capsule", "Cylinder"}) {
        const auto shared = Mesh::Primitive(name);
        const MeshLod* lod = MeshLod::Of(*shared);
        ASSERT_NE(lod, nullptr) << name;
        // Close up the full mesh itself is drawn, never a rebuilt look-alike.
        EXPECT_EQ(lod->WithSegments(MeshLod::STEPS.back()), shared) << name;
        EXPECT_EQ(lod->ForPixels(1e6f), shared) << name;
    }
    // A copy may be edited by whoever made it; a code-made sphere may be someone's own shape.
    const Mesh copy = *Mesh::Primitive("Sphere");
    EXPECT_EQ(MeshLod::Of(copy), nullptr);
    EXPECT_EQ(MeshLod::Of(Mesh::Sphere()), nullptr);
    EXPECT_EQ(MeshLod::Of(*Mesh::Primitive("Cube")), nullptr);
    EXPECT_EQ(MeshLod::Of(*Mesh::Primitive("Plane")), nullptr);
}

TEST(MeshLodTest, EveryVersionKeepsTheShapeAndGetsLighter) {
    for (const char* name : {"Sphere", "Capsule", "Cylinder"}) {
        const auto full = Mesh::Primitive(name);
        const MeshLod* lod = MeshLod::Of(*full);
        ASSERT_NE(lod, nullptr);
        const MeshBounds want = full->bounds();
        std::size_t previous = 0;
        for (int segments : MeshLod::STEPS) {
            const auto& mesh = lod->WithSegments(segments);
            ASSERT_NE(mesh, nullptr);
            EXPECT_EQ(mesh->name, full->name);
            EXPECT_GT(mesh->triangles.size(), previous) << name << " " << segments;
            previous = mesh->triangles.size();
            ASSERT_EQ(mesh->normals.size(), mesh->vertices.size());
            for (std::uint32_t i : mesh->triangles) ASSERT_LT(i, mesh->vertices.size());
            // Same box, so culling and picking see the same object at every distance.
            const MeshBounds b = mesh->bounds();
            for (int axis = 0; axis < 3; ++axis) {
                EXPECT_NEAR(b.center[axis], want.center[axis], 1e-4f) << name << " " << segments;
                EXPECT_NEAR(b.extents[axis], want.extents[axis], 1e-4f) << name << " " << segments;
            }
        }
        EXPECT_LT(lod->WithSegments(MeshLod::STEPS.front())->triangles.size() * 2, full->triangles.size())
            << name;
    }
}

TEST(MeshLodTest, SegmentsKeepTheOutlineWithinTheToleranceAndGrowWithSize) {
    int previous = 0;
    for (float pixels : {0.0f, 0.5f, 2.0f, 4.0f, 8.0f, 16.0f, 30.0f, 60.0f, 200.0f, 5000.0f}) {
        const int s = MeshLod::SegmentsFor(pixels);
        EXPECT_GE(s, previous) << pixels;
        previous = s;
        // What a chord strays from the circle, wherever the full mesh is fine enough.
        const float error = pixels * (1.0f - std::cos(3.14159265f / static_cast<float>(s)));
        if (s < MeshLod::STEPS.back()) {
            EXPECT_LE(error, MeshLod::TOLERANCE_PIXELS) << pixels;
        }
    }
    EXPECT_EQ(MeshLod::SegmentsFor(0.0f), MeshLod::STEPS.front());
    EXPECT_EQ(MeshLod::SegmentsFor(-3.0f), MeshLod::STEPS.front());
    EXPECT_EQ(MeshLod::SegmentsFor(std::nanf("")), MeshLod::STEPS.front());
    EXPECT_EQ(MeshLod::SegmentsFor(5000.0f), MeshLod::STEPS.back());
}

TEST(MeshLodTest, CurveRadiusFollowsTheLargestScaleThatBendsTheOutline) {
    const MeshLod* sphere = MeshLod::Of(*Mesh::Primitive("Sphere"));
    const MeshLod* cylinder = MeshLod::Of(*Mesh::Primitive("Cylinder"));
    ASSERT_TRUE(sphere && cylinder);
    const Matrix4 tall = glm::scale(Matrix4(1.0f), Vector3(0.2f, 3.0f, 0.4f));
    EXPECT_NEAR(sphere->CurveRadius(tall), 1.5f, 1e-5f);
    // A cylinder's sides are straight up: only its round section bends.
    EXPECT_NEAR(cylinder->CurveRadius(tall), 0.2f, 1e-5f);
    // Turning does not change it.
    const Matrix4 turned = glm::rotate(Matrix4(1.0f), 1.1f, Vector3(0.3f, 1.0f, 0.2f)) * tall;
    EXPECT_NEAR(cylinder->CurveRadius(turned), 0.2f, 1e-4f);
}

}  // namespace
}  // namespace engine
