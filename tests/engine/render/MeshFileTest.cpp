/*
 * These tests pin down the mesh text format and the way a mesh name becomes a loaded mesh.
 * ParseMeshText works on a string and yields either a Mesh or an error text with file name and
 * line, while MeshRef::Named adds the lookup of files and built-in shapes on top. Only the last
 * test touches the disk and the asset root.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/ResourcePath.h"
#include "engine/render/MeshFile.h"
#include "engine/render/MeshRef.h"

namespace engine {
namespace {

// Face indices count from zero. The order 0 3 2 1 makes the face point up: (0,0,1) cross (1,0,1)
// is (0,1,0). The leading comment line shows that the header need not be on the first line.
constexpr const char* SQUARE = R"(# a unit square in XZ
hordamesh 1
name Floor Tile
v 0 0 0
v 1 0 0
v 1 0 1
v 0 0 1   # trailing comment
vt 0 0
vt 1 0
vt 1 1
vt 0 1
f 0 3 2 1
)";

TEST(MeshFile, ParsesVerticesFacesAndComputesNormals) {
    auto parsed = ParseMeshText(SQUARE, "square.mesh");
    ASSERT_TRUE(parsed) << parsed.ErrorText();
    const Mesh& m = parsed.Value();
    EXPECT_EQ(m.name, "Floor Tile");
    EXPECT_EQ(m.vertices.size(), 4u);
    EXPECT_EQ(m.uv.size(), 4u);
    // The quad is split into a fan of two triangles.
    EXPECT_EQ(m.triangles, (std::vector<std::uint32_t>{0, 3, 2, 0, 2, 1}));
    // The text has no vn records, so these normals are computed. The size is asserted first
    // because the loop below would pass on an empty list.
    ASSERT_EQ(m.normals.size(), 4u);
    for (const Vector3& n : m.normals) EXPECT_NEAR(glm::distance(n, Vector3(0, 1, 0)), 0.0f, 1e-6f);
    EXPECT_EQ(m.bounds().max(), Vector3(1, 0, 1));
}

// The winding 0 1 2 faces +z, so normals of -1 in z show that the supplied ones are kept and only
// scaled to unit length.
TEST(MeshFile, GivenNormalsAreNormalised) {
    auto parsed = ParseMeshText(
        "hordamesh 1\nv 0 0 0\nv 1 0 0\nv 0 1 0\nvn 0 0 -3\nvn 0 0 -1\nvn 0 0 -2\nf 0 1 2\n", "t.mesh");
    ASSERT_TRUE(parsed) << parsed.ErrorText();
    for (const Vector3& n : parsed.Value().normals) EXPECT_FLOAT_EQ(n.z, -1.0f);
}

TEST(MeshFile, ErrorsNameTheFileLineAndFault) {
    // Each pair is an input and its complete error text. A faulty record is reported at its own
    // line, with blank lines counted, while faults of the whole file, such as missing faces or
    // mismatched counts, are reported at the last line.
    const std::pair<const char*, const char*> cases[] = {
        {"", "bad.mesh:1: empty file (expected the header \"hordamesh 1\")"},
        {"v 0 0 0\n", "bad.mesh:1: expected the header \"hordamesh 1\""},
        {"hordamesh 2\n", "bad.mesh:1: unsupported mesh format version (expected \"hordamesh 1\")"},
        {"hordamesh 1\nv 0 0\n", "bad.mesh:2: \"v\" needs three numbers"},
        {"hordamesh 1\nv 0 zero 0\n", "bad.mesh:2: \"v\" needs three numbers"},
        {"hordamesh 1\nv 0 0 0\nvn 0 0 0\n", "bad.mesh:3: \"vn\" is a zero normal"},
        {"hordamesh 1\n\nv 0 0 0\nv 1 0 0\nf 0 1\n", "bad.mesh:5: a face needs at least three indices"},
        {"hordamesh 1\nv 0 0 0\nf 0 -1 2\n", "bad.mesh:3: bad face index \"-1\""},
        {"hordamesh 1\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 0 1 7\n",
         "bad.mesh:5: face index 7 out of range (3 vertices)"},
        {"hordamesh 1\nusemtl stone\n", "bad.mesh:2: unknown record \"usemtl\""},
        {"hordamesh 1\n", "bad.mesh:1: no vertices"},
        {"hordamesh 1\nv 0 0 0\n", "bad.mesh:2: no faces"},
        {"hordamesh 1\nv 0 0 0\nv 1 0 0\nv 0 1 0\nvn 0 1 0\nf 0 1 2\n",
         "bad.mesh:6: 1 normals for 3 vertices (give one per vertex, or none)"},
        {"hordamesh 1\nv 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 1\nvt 0 1\nf 0 1 2\n",
         "bad.mesh:7: 2 texture coordinates for 3 vertices (give one per vertex, or none)"},
    };
    for (const auto& [text, error] : cases) {
        auto parsed = ParseMeshText(text, "bad.mesh");
        ASSERT_FALSE(parsed) << text;
        EXPECT_EQ(parsed.ErrorText(), error) << text;
    }
}

TEST(MeshFile, ResourcesResolveInTheMeshesFolderOnly) {
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / ("horda-meshfile-" + std::to_string(::getpid()));
    fs::create_directories(root / "meshes");
    std::ofstream(root / "meshes" / "tile.mesh") << SQUARE;
    std::ofstream(root / "meshes" / "broken.mesh") << "hordamesh 1\nv 0 0 0\n";
    SetAssetRoot(root);

    auto tile = MeshRef::Named("tile.mesh");
    ASSERT_TRUE(tile) << tile.ErrorText();
    EXPECT_EQ(tile.Value().mesh->vertices.size(), 4u);
    // Compares pointers, not contents: a second request returns the same mesh object.
    EXPECT_EQ(MeshRef::Named("tile.mesh").Value().mesh, tile.Value().mesh);  // loaded once

    // Parser errors name the file by its path below the asset root.
    EXPECT_EQ(MeshRef::Named("broken.mesh").ErrorText(), "meshes/broken.mesh:2: no faces");
    EXPECT_EQ(MeshRef::Named("missing.mesh").ErrorText(), "meshes/missing.mesh: no such mesh file");
    EXPECT_FALSE(MeshRef::Named("../scenes/x.mesh"));
    // A name without the .mesh ending is taken as a built-in shape, so Capsule resolves with no
    // file behind it.
    EXPECT_NE(MeshRef::Named("Teapot").ErrorText().find("unknown mesh \"Teapot\""), std::string::npos);
    EXPECT_TRUE(MeshRef::Named("Capsule"));

    SetAssetRoot({});
    fs::remove_all(root);
}

}  // namespace
}  // namespace engine
