/*
 * These tests drive a live Runtime to check which camera counts as main, the order renderers are
 * collected in, the conversions between world, viewport and screen space, and loading scenes from
 * JSON. The fixture gives each test a fresh Runtime and an 800 by 600 screen, from which the
 * expected pixel and aspect values follow. The last test goes through real files in a temporary
 * folder, and it changes the asset root and the static render settings, so it has to put both back
 * before it ends.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/ResourcePath.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"

namespace engine {
namespace {

// The tolerance bounds the length of the whole difference vector, not each component on its own.
void ExpectNear(const Vector3& a, const Vector3& b, float tolerance = 1e-3f) {
    EXPECT_NEAR(glm::distance(a, b), 0.0f, tolerance)
        << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y << ", " << b.z << ")";
}

// The screen size is static and outlives a test, which is why TearDown sets another size for
// whatever runs next. GoogleTest builds the fixture before SetUp and destroys it after TearDown,
// so the runtime exists throughout both.
class CameraTest : public ::testing::Test {
protected:
    void SetUp() override { Canvas::SetScreenSize(800, 600); }
    void TearDown() override { Canvas::SetScreenSize(1920, 1080); }
    Runtime runtime;
};

TEST_F(CameraTest, MainIsTheTaggedCameraElseTheFirst) {
    EXPECT_EQ(Camera::Main(), nullptr);
    auto& first = runtime.CreateGameObject("A").AddComponent<Camera>();
    auto& tagged = runtime.CreateGameObject("B").AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), &first);
    // The tag outranks creation order: the second camera takes over although the first is still
    // enabled.
    tagged.gameObject().SetTag("MainCamera");
    EXPECT_EQ(Camera::Main(), &tagged);
    // A disabled camera drops out even with its tag, so the choice falls back to the first one.
    tagged.SetEnabled(false);
    EXPECT_EQ(Camera::Main(), &first);
    // Deactivating the object hides its camera although the component itself stays enabled. With
    // the tagged one already disabled, no candidate is left and the result is null.
    first.gameObject().SetActive(false);
    EXPECT_EQ(Camera::Main(), nullptr);
}

TEST_F(CameraTest, RenderersAreDrawnInSceneOrderWhateverOrderTheyWereEnabledIn) {
    std::vector<MeshRenderer*> made;
    for (const char* name : {"A", "B", "C"})
        made.push_back(&runtime.CreateGameObject(name).AddComponent<MeshRenderer>());
    // This toggling leaves the renderers enabled in the order C, B, A. A list that merely appended
    // on enable would return that order, whereas the expected one is A, B, C.
    made[0]->SetEnabled(false);
    made[1]->gameObject().SetActive(false);
    made[1]->gameObject().SetActive(true);
    made[0]->SetEnabled(true);
    std::vector<MeshRenderer*> drawn;
    SceneList<MeshRenderer>::Instance().Collect(&runtime, drawn);
    EXPECT_EQ(drawn, made);
    made[1]->gameObject().SetActive(false);
    // The vector still holds three entries from the first call, so a result of exactly two shows
    // that Collect replaces the contents instead of adding to them.
    SceneList<MeshRenderer>::Instance().Collect(&runtime, drawn);
    EXPECT_EQ(drawn, (std::vector<MeshRenderer*>{made[0], made[2]}));
}

TEST_F(CameraTest, RaysAndScreenPointsAgree) {
    auto& camera = runtime.CreateGameObject("Eye").AddComponent<Camera>();
    camera.transform().SetPosition({1, 2, 3});
    camera.transform().SetEulerAngles({0, 90, 0});  // looking along +X

    const Ray centre = camera.ViewportPointToRay({0.5f, 0.5f, 0});
    ExpectNear(centre.direction, {1, 0, 0});
    // The ray starts on the near plane.
    ExpectNear(centre.origin, Vector3(1, 2, 3) + Vector3(camera.nearClipPlane, 0, 0));

    // The point lies on the view axis, 11 - 1 = 10 units ahead, so it lands at the screen centre
    // (400, 300). The screen z is that distance in world units, not a normalised depth.
    const Vector3 world(11, 2, 3);
    const Vector3 screen = camera.WorldToScreenPoint(world);
    EXPECT_NEAR(screen.x, 400.0f, 1e-2f);
    EXPECT_NEAR(screen.y, 300.0f, 1e-2f);
    EXPECT_NEAR(screen.z, 10.0f, 1e-3f);

    // A point up and to the right lands up and to the right on screen, and back again.
    const Vector3 corner = camera.transform().position() + camera.transform().forward() * 5.0f +
                           camera.transform().up() * 1.0f + camera.transform().right() * 2.0f;
    // The z of this result must be kept, because ScreenToWorldPoint needs the depth to pick one
    // point along the pixel's ray.
    const Vector3 sp = camera.WorldToScreenPoint(corner);
    EXPECT_GT(sp.x, 400.0f);
    EXPECT_GT(sp.y, 300.0f);
    ExpectNear(camera.ScreenToWorldPoint(sp), corner);
    const Ray through = camera.ScreenPointToRay(sp);
    // The length is measured from the ray's own origin, which is on the near plane and not at the
    // camera position. The check works only if the ray direction has unit length.
    ExpectNear(through.GetPoint(glm::distance(through.origin, corner)), corner, 1e-2f);
    // Behind the camera reads as a negative distance.
    EXPECT_LT(camera.WorldToScreenPoint({-5, 2, 3}).z, 0.0f);
}

TEST_F(CameraTest, TargetTextureSetsTheAspectAndObliquePlaneClips) {
    auto& camera = runtime.CreateGameObject("Eye").AddComponent<Camera>();
    EXPECT_FLOAT_EQ(camera.aspect(), 800.0f / 600.0f);
    // A target texture takes precedence over the screen size: 256 / 512 gives 0.5 in place of 800
    // / 600.
    camera.targetTexture = std::make_shared<RenderTexture>(256, 512);
    EXPECT_EQ(camera.pixelWidth(), 256);
    EXPECT_FLOAT_EQ(camera.aspect(), 0.5f);

    // A clip plane 5 units ahead (camera space looks down -z): points nearer are clipped.
    const Vector4 plane(0, 0, -1, -5);
    const Matrix4 oblique = camera.CalculateObliqueMatrix(plane);
    // Projects a point on the view axis and does the perspective divide. For a distance d the
    // plane evaluates to d - 5, so it is zero at 5 and negative for anything nearer.
    auto ndcZ = [&](float distance) {
        const Vector4 clip = oblique * Vector4(0, 0, -distance, 1);
        return clip.z / clip.w;
    };
    // The near limit in normalised depth is -1, so the point at 4 is clipped, the one at 5 sits on
    // the limit and the one at 20 passes.
    EXPECT_LT(ndcZ(4.0f), -1.0f);
    EXPECT_NEAR(ndcZ(5.0f), -1.0f, 1e-3f);
    EXPECT_GT(ndcZ(20.0f), -1.0f);
    // An explicit matrix is handed back unchanged until the reset, hence the exact comparison.
    camera.SetProjectionMatrix(oblique);
    EXPECT_EQ(camera.projectionMatrix(), oblique);
    camera.ResetProjectionMatrix();
    EXPECT_NE(camera.projectionMatrix(), oblique);
}

TEST_F(CameraTest, ScenesCarryCamerasMeshesLightsAndSettings) {
    namespace fs = std::filesystem;
    // The process id keeps test processes running at the same time out of each other's folders.
    const fs::path root = fs::temp_directory_path() / ("horda-rendercam-" + std::to_string(::getpid()));
    fs::create_directories(root / "scenes");
    fs::create_directories(root / "meshes");
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before anything loads it.
    std::ofstream(root / "meshes" / "tri.mesh") << "hordamesh 1\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 0 2 1\n";
    std::ofstream(root / "scenes" / "look.json") << R"({"objects": [
        {"name": "Eye", "tag": "MainCamera", "transform": {"position": [0, 1, -5]},
         "components": [{"type": "Camera", "fields": {"fieldOfView": 50, "clearFlags": "SOLID_COLOR",
                                                       "backgroundColor": [0.1, 0.2, 0.3, 1]}}]},
        {"name": "Sun", "transform": {"rotation": [50, -30, 0]},
         "components": [{"type": "Light", "fields": {"intensity": 1.2, "shadowDistance": 40}}]},
        {"name": "Look", "components": [{"type": "SceneRenderSettings",
                                          "fields": {"fog": true, "fogMode": "EXPONENTIAL", "fogDensity": 0.05}}]},
        {"name": "Crate", "components": [
            {"type": "MeshFilter", "fields": {"mesh": "Cube"}},
            {"type": "MeshRenderer", "fields": {"material": {"color": [1, 0, 0, 1], "transparent": true},
                                                 "castShadows": false}}]},
        {"name": "Shard", "components": [{"type": "MeshFilter", "fields": {"mesh": "tri.mesh"}},
                                          {"type": "MeshRenderer"}]}
    ]})";
    std::ofstream(root / "scenes" / "broken.json")
        << R"({"objects": [{"name": "X", "components": [{"type": "MeshFilter", "fields": {"mesh": "nope.mesh"}}]}]})";
    // Must come before the loads, since scene paths and mesh file names are resolved against this
    // root.
    SetAssetRoot(root);

    ASSERT_TRUE(SceneManager::LoadScenePath("scenes/look.json"));
    Camera* camera = Camera::Main();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->gameObject().GetName(), "Eye");
    EXPECT_FLOAT_EQ(camera->fieldOfView, 50.0f);
    EXPECT_EQ(camera->clearFlags, CameraClearFlags::SOLID_COLOR);
    ASSERT_NE(Light::Main(), nullptr);
    EXPECT_FLOAT_EQ(Light::Main()->shadowDistance, 40.0f);
    // The fog values come from a component in the scene but are read back from static settings.
    EXPECT_TRUE(RenderSettings::fog);
    EXPECT_EQ(RenderSettings::fogMode, FogMode::EXPONENTIAL);
    auto* crate = GameObject::Find("Crate")->GetComponent<MeshRenderer>();
    EXPECT_TRUE(crate->material.transparent);
    EXPECT_FALSE(crate->castShadows);
    // The cube has 24 vertices, four for each of its six faces, not eight shared corners.
    EXPECT_EQ(crate->filter()->sharedMesh()->vertices.size(), 24u);
    EXPECT_EQ(GameObject::Find("Shard")->GetComponent<MeshFilter>()->sharedMesh()->triangles.size(), 3u);

    // The error has to carry both the JSON path of the faulty field and the mesh loader's own
    // message.
    auto broken = SceneManager::LoadScenePath("scenes/broken.json");
    ASSERT_FALSE(broken);
    EXPECT_NE(broken.ErrorText().find("/objects/0/components/0/fields/mesh"), std::string::npos)
        << broken.ErrorText();
    EXPECT_NE(broken.ErrorText().find("meshes/nope.mesh: no such mesh file"), std::string::npos)
        << broken.ErrorText();

    // Fog would otherwise stay switched on for later tests, and the asset root would point at a
    // deleted folder.
    runtime.Clear();
    RenderSettings::Reset();
    SetAssetRoot({});
    fs::remove_all(root);
}

}  // namespace
}  // namespace engine
