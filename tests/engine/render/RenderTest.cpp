// Drawing tests: they open a real (hidden) window, so they run under Xvfb with Mesa's
// software renderer. Pictures are compared by content, never pixel for pixel.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/effects/CameraShaker.h"
#include "engine/effects/VolumetricLine.h"
#include "engine/render/Camera.h"
#include "engine/render/CanvasScaler.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

constexpr int W = 320;
constexpr int H = 240;

// p must point at three or more readable bytes, taken as red, green and blue; alpha is not
// compared. The tolerance is per channel and inclusive, so with the default 6 an expected 102
// accepts 96 to 108.
bool Near(const std::uint8_t* p, int r, int g, int b, int tolerance = 6) {
    return std::abs(p[0] - r) <= tolerance && std::abs(p[1] - g) <= tolerance &&
           std::abs(p[2] - b) <= tolerance;
}

/// Pixels inside [x0, x1) x [y0, y1) (rows from the top) that differ between two frames.
int Changed(const ImageData& a, const ImageData& b, int x0, int y0, int x1, int y1) {
    int count = 0;
    // The upper bounds are excluded, so W and H can be passed as they are; the range must lie
    // inside both frames. With tolerance 8, a pixel counts once one of its channels is off by 9 or
    // more.
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (!Near(a.At(x, y), b.At(x, y)[0], b.At(x, y)[1], b.At(x, y)[2], 8)) ++count;
    return count;
}

// Gives each test a fresh runtime with a hidden 320 x 240 window and one camera on a plain dark
// blue background. Tests add objects, call Frame() and look at the pixels that come back.
class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        WindowSettings settings;
        settings.width = W;
        settings.height = H;
        settings.hidden = true;
        settings.vsync = false;
        auto made = RenderSystem::Create(settings);
        // A fatal failure in SetUp makes gtest skip the test body, so no test goes on with a null
        // renderer.
        ASSERT_TRUE(made) << made.ErrorText();
        // The runtime takes the renderer over; the fixture keeps only a pointer, good for as long
        // as the runtime holds it.
        renderer = &runtime.AddSubsystem(std::move(made).Value());

        GameObject& eye = runtime.CreateGameObject("Eye");
        eye.SetTag("MainCamera");
        // Five units in front of the origin, so what a test places at (0, 0, 0) lands on the
        // middle pixel.
        eye.transform().SetPosition({0, 0, -5});
        camera = &eye.AddComponent<Camera>();
        camera->clearFlags = CameraClearFlags::SOLID_COLOR;
        camera->backgroundColor = {0.0f, 0.0f, 0.4f, 1.0f};  // (0, 0, 102)
    }
    // The canvas screen size is static and follows the window, as the resizing test shows. Putting
    // 1920 x 1080 back keeps a small test window from leaking into later tests.
    void TearDown() override { Canvas::SetScreenSize(1920, 1080); }

    // Returns the renderer so that a test can go on changing its material before the first frame.
    // The boxes share one cube mesh, which is what lets them go into a single draw.
    MeshRenderer& AddBox(Vector3 position, Vector4 color) {
        GameObject& box = runtime.CreateGameObject("Box");
        box.transform().SetPosition(position);
        box.AddComponent<MeshFilter>().SetMesh(Mesh::Primitive("Cube"));
        auto& r = box.AddComponent<MeshRenderer>();
        r.material.color = color;
        return r;
    }
    void AddSun() {
        GameObject& sun = runtime.CreateGameObject("Sun");
        sun.transform().SetEulerAngles({50, 30, 0});
        sun.AddComponent<Light>();
    }
    /// Steps one frame and reads it back. With HORDA_TEST_PICTURES set to a folder, each frame
    /// is also written there, to look at when a test fails.
    ImageData Frame() {
        // The step has to come before the capture, as it takes up what the test has just changed.
        // Two calls therefore give two successive frames, not two readings of one.
        runtime.Step();
        ImageData frame = renderer->CaptureFrame();
        if (const char* folder = std::getenv("HORDA_TEST_PICTURES")) {
            // The cast to void drops the result of saving, so a folder that cannot be written to
            // does not fail the test. The counter is raised first, so the names end in -1, -2 and
            // so on.
            const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
            (void)frame.SavePng(std::string(folder) + "/" + info->name() + "-" + std::to_string(++frames) +
                                ".png");
        }
        return frame;
    }
    // Counts the frames saved by this test alone, since gtest builds a new fixture for each test.
    int frames = 0;

    // Owns the renderer and the objects; the two pointers below only borrow from it.
    Runtime runtime;
    RenderSystem* renderer = nullptr;
    Camera* camera = nullptr;
};

TEST_F(RenderTest, LitBoxShowsInTheMiddleOverTheClearColour) {
    AddSun();
    AddBox({0, 0, 0}, {0.9f, 0.6f, 0.2f, 1.0f});
    GameObject& floor = runtime.CreateGameObject("Floor");
    // The unit cube reaches down to y = -0.5, so the box stands exactly on the floor.
    floor.transform().SetPosition({0, -0.5f, 0});
    floor.AddComponent<MeshFilter>().SetMesh(Mesh::Primitive("Plane"));
    floor.AddComponent<MeshRenderer>();

    const ImageData frame = Frame();
    ASSERT_EQ(frame.width, W);
    ASSERT_EQ(frame.height, H);
    EXPECT_TRUE(Near(frame.At(2, 2), 0, 0, 102)) << "the sky corner keeps the clear colour";
    const std::uint8_t* centre = frame.At(W / 2, H / 2);
    EXPECT_FALSE(Near(centre, 0, 0, 102, 20));
    // The face toward the camera is orange: more red than green, more green than blue.
    EXPECT_GT(centre[0], centre[1]);
    EXPECT_GT(centre[1], centre[2]);
    EXPECT_TRUE(GameObject::Find("Box")->GetComponent<MeshRenderer>()->isVisible());

    // Turning the renderer off removes the box, and its visibility goes with it.
    GameObject::Find("Box")->GetComponent<MeshRenderer>()->SetEnabled(false);
    const ImageData without = Frame();
    // The region is 40 x 15 = 600 pixels just above the centre, well inside the box, and more than
    // two thirds of them must change.
    EXPECT_GT(Changed(frame, without, W / 2 - 20, H / 2 - 20, W / 2 + 20, H / 2 - 5), 400);
    // Read after the second frame: the flag tells about drawing that has taken place, so it needs
    // a frame to catch up with the switch.
    EXPECT_FALSE(GameObject::Find("Box")->GetComponent<MeshRenderer>()->isVisible());
}

TEST_F(RenderTest, TextLabelsDrawWhereTheyStandAndGroupsFadeThem) {
    GameObject& root = runtime.CreateGameObject("Canvas");
    root.AddComponent<Canvas>();
    auto& scaler = root.AddComponent<CanvasScaler>();
    scaler.referenceResolution = {640, 480};  // half the size: the canvas scale is 0.5
    GameObject& label = runtime.CreateGameObject("Label");
    label.transform().SetParent(&root.transform(), false);
    RectTransform& rect = RectTransform::Of(label);
    rect.SetSizeDelta({400, 80});
    rect.SetAnchoredPosition({0, 0});
    Text& text = label.AddComponent<Text>();
    text.text = "Ação: Olá!";
    text.fontSize = 48;
    text.color = {1, 1, 1, 1};
    text.alignment = TextAnchor::MIDDLE_CENTER;
    auto& group = root.AddComponent<CanvasGroup>();
    // The group sits on the root and fades the label below it. Alpha 0 gives a first frame that
    // differs from the second in nothing but the text.
    group.alpha = 0.0f;

    const ImageData hidden = Frame();
    // Checked only after a frame has run: 320 / 640 and 240 / 480 both give 0.5.
    EXPECT_FLOAT_EQ(root.GetComponent<Canvas>()->scaleFactor, 0.5f);
    group.alpha = 1.0f;
    const ImageData shown = Frame();
    // The label's box is 200 x 40 pixels in the middle of the 320 x 240 frame.
    EXPECT_GT(Changed(hidden, shown, 60, 100, 260, 140), 300);
    // These two strips stay 10 rows clear of the box, above and below, so a single changed pixel
    // there means the text was drawn in the wrong place.
    EXPECT_EQ(Changed(hidden, shown, 0, 0, W, 90), 0);
    EXPECT_EQ(Changed(hidden, shown, 0, 150, W, H), 0);
}

TEST_F(RenderTest, ResizingTheWindowResizesTheFrameAndTheCanvases) {
    // Nothing is told about the new size but the window. The frame, the canvas size and the
    // camera's aspect (400 / 200 = 2) must pick it up from there.
    renderer->window().SetSize(400, 200);
    const ImageData frame = Frame();
    EXPECT_EQ(frame.width, 400);
    EXPECT_EQ(frame.height, 200);
    EXPECT_EQ(Canvas::screenSize(), Vector2(400, 200));
    EXPECT_FLOAT_EQ(camera->aspect(), 2.0f);
    // The last pixel of the larger frame lies outside the old 320 x 240, so a drawing area left at
    // the old size would show here.
    EXPECT_TRUE(Near(frame.At(399, 199), 0, 0, 102));
}

TEST_F(RenderTest, ClosingTheWindowQuitsTheGame) {
    runtime.Step();
    EXPECT_FALSE(runtime.QuitRequested());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // SDL copies the event into its queue, so the local variable need not outlive the call. No
    // step follows: both questions below must notice the waiting event by themselves.
    SDL_PushEvent(&quit);
    EXPECT_TRUE(renderer->window().closeRequested());
    EXPECT_TRUE(runtime.QuitRequested());
    // SDL's queue belongs to the process, not to this window. A quit event left in it could close
    // the window of the next test.
    SDL_FlushEvent(SDL_QUIT);
}

TEST_F(RenderTest, CamerasRenderIntoTargetsBeforeTheWindowAndAnnounceThemselves) {
    // Unlit, so the colour can be foretold without a light: 0.1 * 255 is about 26 and 0.9 * 255
    // about 230, the values looked for in the target below.
    AddBox({0, 0, 0}, {0.1f, 0.9f, 0.1f, 1.0f}).material.unlit = true;
    GameObject& side = runtime.CreateGameObject("Side");
    side.transform().SetPosition({0, 0, -3});
    auto& secondary = side.AddComponent<Camera>();
    secondary.clearFlags = CameraClearFlags::SOLID_COLOR;
    secondary.backgroundColor = {1, 0, 0, 1};
    secondary.targetTexture = std::make_shared<RenderTexture>(64, 32);

    // A screen in front of the main camera shows the secondary camera's view.
    GameObject& screen = runtime.CreateGameObject("Screen");
    screen.transform().SetPosition({0, 0, -4});
    screen.transform().SetLocalScale({3, 3, 1});
    screen.AddComponent<MeshFilter>().SetMesh(Mesh::Primitive("Quad"));
    auto& screenRenderer = screen.AddComponent<MeshRenderer>();
    screenRenderer.material.unlit = true;
    screenRenderer.material.SetMainTexture(secondary.targetTexture);
    screen.SetLayer(5);
    // Clears bit 5 alone, so the secondary camera skips the screen quad. Otherwise the quad could
    // be drawn into the very texture it shows.
    secondary.cullingMask = ~(1 << 5);

    std::vector<std::string> announced;
    int extraRenders = 0;
    // The name is noted before the nested render starts. The counter lets only the first call for
    // the main camera ask for that extra render, which uses the secondary camera again in the
    // middle of the frame.
    RenderPipelineManager::beginCameraRendering.Add(this, [&](RenderContext& context, Camera& c) {
        announced.push_back(c.gameObject().GetName());
        if (&c == camera && extraRenders++ == 0) context.RenderSingleCamera(secondary);
    });
    const ImageData frame = Frame();
    // The handler holds references to locals of this test and the list of handlers is static, so
    // it must be gone before the test returns.
    RenderPipelineManager::beginCameraRendering.Remove(this);

    // Side comes first, so its texture is ready when the window's camera draws the screen. The
    // extra render announces nothing; if it did, a second Side would follow Eye.
    EXPECT_EQ(announced, (std::vector<std::string>{"Side", "Eye"}));
    const ImageData target = renderer->ReadPixels(*secondary.targetTexture);
    ASSERT_EQ(target.width, 64);
    EXPECT_TRUE(Near(target.At(1, 1), 255, 0, 0)) << "the target's corner shows its clear colour";
    EXPECT_TRUE(Near(target.At(32, 16), 26, 230, 26, 12)) << "and its middle the green box";
    // In the window, the quad shows the target: red around a green middle.
    const std::uint8_t* middle = frame.At(W / 2, H / 2);
    EXPECT_GT(middle[1], 150);
    EXPECT_LT(middle[0], 100);
    // At x = 20 the quad still covers the window, but the box fills only the middle of the target,
    // so its red background shows.
    const std::uint8_t* edge = frame.At(20, H / 2);
    EXPECT_GT(edge[0], 150);
    EXPECT_LT(edge[1], 100);
}

// Far-off round shapes are drawn with fewer facets, in the shadow map as on screen. Drawn both
// ways, a crowd of them must give the same picture but for a few outline pixels.
TEST_F(RenderTest, LighterRoundMeshesFarAwayLeaveThePictureAsItWas) {
    AddSun();
    camera->transform().SetPosition({0, 3, -6});
    camera->transform().LookAt(Vector3(0, 0, 12));
    GameObject& floor = runtime.CreateGameObject("Floor");
    floor.transform().SetLocalScale({6, 1, 6});
    floor.AddComponent<MeshFilter>().SetMesh(Mesh::Primitive("Plane"));
    floor.AddComponent<MeshRenderer>();
    const char* shapes[] = {"Sphere", "Capsule", "Cylinder"};
    for (int i = 0; i < 30; ++i) {
        GameObject& part = runtime.CreateGameObject("Part");
        // The row runs away from the camera, from z = -2 to -2 + 29 * 1.2 = 32.8, so the same
        // shapes appear both near and far.
        const float z = -2.0f + static_cast<float>(i) * 1.2f;
        part.transform().SetPosition({static_cast<float>(i % 5) * 1.6f - 3.2f, 0.6f, z});
        part.transform().SetEulerAngles({static_cast<float>(i) * 17.0f, static_cast<float>(i) * 29.0f, 0});
        // Uneven scales on turned objects, so a choice of detail that took the size from one axis
        // only would be put to the test too.
        part.transform().SetLocalScale({0.35f + 0.1f * static_cast<float>(i % 3), 0.5f, 0.3f});
        part.AddComponent<MeshFilter>().SetMesh(Mesh::Primitive(shapes[i % 3]));
        part.AddComponent<MeshRenderer>().material.color = {0.3f + 0.02f * static_cast<float>(i), 0.7f, 0.4f,
                                                            1};
    }

    // Level of detail is on in a new renderer. The plain picture is taken first and the setting
    // then put back, with nothing else changed in between.
    ASSERT_TRUE(renderer->levelOfDetail());
    renderer->SetLevelOfDetail(false);
    const ImageData full = Frame();
    // The count belongs to the latest frame, so it has to be read before the next one is drawn.
    const long long fullTriangles = renderer->trianglesDrawn();
    renderer->SetLevelOfDetail(true);
    const ImageData light = Frame();
    const long long lightTriangles = renderer->trianglesDrawn();

    EXPECT_LT(lightTriangles * 2, fullTriangles) << "the far shapes are lighter";
    int different = 0, shaded = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            // The wide tolerance of 24 lets the shading shift a little with fewer facets; only a
            // clear change of colour counts.
            if (!Near(full.At(x, y), light.At(x, y)[0], light.At(x, y)[1], light.At(x, y)[2], 24))
                ++different;
            // Counts pixels that are not background, so two empty pictures cannot pass as equal.
            if (!Near(full.At(x, y), 0, 0, 102, 20)) ++shaded;
        }
    EXPECT_GT(shaded, W * H / 3) << "the floor and the shapes are in the picture";
    // 320 * 240 / 400 = 192 pixels may differ in the whole frame.
    EXPECT_LT(different, W * H / 400) << "only outline pixels may change";
}

TEST_F(RenderTest, ObjectsDrawnTogetherLookAsWhenEachIsDrawnAlone) {
    AddSun();
    camera->transform().SetPosition({0, 4, -9});
    camera->transform().LookAt(Vector3(0, 0, 2));
    GameObject& floor = runtime.CreateGameObject("Floor");
    floor.transform().SetLocalScale({3, 1, 3});
    floor.AddComponent<MeshFilter>().SetMesh(Mesh::Primitive("Plane"));
    floor.AddComponent<MeshRenderer>();
    // A crowd of shared meshes with their own colours, glows, mirrors, pictures and shadow
    // settings: everything a shared draw must keep apart per object.
    std::vector<std::uint8_t> checker(4 * 4 * 4, 255);
    // Pixel i starts at byte i * 4 and the byte after it is green. Clearing green for even i in
    // rows of four turns columns 0 and 2 magenta and leaves 1 and 3 white.
    for (int i = 0; i < 16; i += 2) checker[static_cast<std::size_t>(i) * 4 + 1] = 0;
    auto picture = std::make_shared<const Texture2D>(4, 4, checker);
    const char* shapes[] = {"Cube", "Sphere", "Capsule"};
    for (int i = 0; i < 36; ++i) {
        GameObject& part = runtime.CreateGameObject("Part");
        part.transform().SetPosition(
            {static_cast<float>(i % 6) * 1.3f - 3.25f, 0.5f, static_cast<float>(i / 6) * 1.3f - 1.0f});
        part.transform().SetEulerAngles({0, static_cast<float>(i) * 23.0f, 0});
        // A negative scale on one axis turns the winding round. Parts 3, 10, 17, 24 and 31 are
        // mirrored, so a shared draw must not treat them like their unmirrored neighbours.
        const float mirror = i % 7 == 3 ? -1.0f : 1.0f;
        part.transform().SetLocalScale({0.6f * mirror, 0.5f + 0.05f * static_cast<float>(i % 4), 0.6f});
        part.AddComponent<MeshFilter>().SetMesh(Mesh::Primitive(shapes[i % 3]));
        auto& r = part.AddComponent<MeshRenderer>();
        r.material.color = {0.2f + 0.02f * static_cast<float>(i), 0.9f - 0.02f * static_cast<float>(i), 0.3f,
                            1};
        // The remainders below use different divisors, so the settings meet in many mixtures. Part
        // 31, for one, is mirrored (31 % 7 = 3), glows (31 % 5 = 1) and is unlit (31 % 9 = 4).
        if (i % 5 == 1) r.material.emissionColor = {0.3f, 0.0f, 0.2f, 1};
        if (i % 8 == 2) r.material.texture = picture;
        if (i % 9 == 4) r.material.unlit = true;
        if (i % 6 == 5) r.receiveShadows = false;
        if (i % 10 == 7) r.material.mainTextureScale = {2, 2};
    }
    // The panes are 1.5 wide but only 1 apart, so neighbours overlap. Blending depends on the
    // order of drawing, and these are created nearest first, so a changed order would show in the
    // colours.
    for (int i = 0; i < 3; ++i) {
        GameObject& pane = runtime.CreateGameObject("Pane");
        pane.transform().SetPosition(
            {static_cast<float>(i) - 1.0f, 1.0f, -2.0f + 0.4f * static_cast<float>(i)});
        pane.transform().SetLocalScale({1.5f, 1.5f, 1.5f});
        pane.AddComponent<MeshFilter>().SetMesh(Mesh::Primitive("Quad"));
        auto& r = pane.AddComponent<MeshRenderer>();
        r.material.transparent = true;
        // Each comparison becomes 0 or 1, which makes the panes red, green and blue in turn.
        r.material.color = {static_cast<float>(i == 0), static_cast<float>(i == 1),
                            static_cast<float>(i == 2), 0.4f};
    }

    ASSERT_TRUE(renderer->instancing());
    const ImageData together = Frame();
    // Both counters are read now, as the next frame replaces them.
    const int sharedDraws = renderer->drawCalls();
    const long long sharedTriangles = renderer->trianglesDrawn();
    renderer->SetInstancing(false);
    const ImageData alone = Frame();
    EXPECT_LT(sharedDraws * 2, renderer->drawCalls()) << "shared meshes went in far fewer draws";
    // Grouping may change the number of draws but not the geometry: the triangle totals must match
    // exactly.
    EXPECT_EQ(sharedTriangles, renderer->trianglesDrawn());
    int different = 0, shaded = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            // Both frames use the same meshes at the same places, so one step of rounding per
            // channel is all that is allowed, and no pixel may go beyond it.
            if (!Near(together.At(x, y), alone.At(x, y)[0], alone.At(x, y)[1], alone.At(x, y)[2], 1))
                ++different;
            if (!Near(together.At(x, y), 0, 0, 102, 20)) ++shaded;
        }
    EXPECT_GT(shaded, W * H / 3) << "the floor and the crowd are in the picture";
    EXPECT_EQ(different, 0);
}

TEST_F(RenderTest, EachObjectOfASharedDrawKeepsItsOwnColour) {
    // Unlit boxes show their colour as is, so a record read from the wrong object shows.
    const Vector4 colours[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {1, 1, 0, 1}, {1, 0, 1, 1}, {0, 1, 1, 1}};
    for (int i = 0; i < 5; ++i) {
        // Boxes one unit wide and 1.2 apart leave a gap of 0.2, so a sampled centre cannot fall on
        // a neighbour.
        MeshRenderer& box = AddBox({static_cast<float>(i) * 1.2f - 2.4f, 0, 0}, colours[i]);
        box.material.unlit = true;
        // The glow is added to the magenta box and gives (1, 0.5, 1), a colour no other box has.
        // The glow, too, must come from the right record.
        if (i == 3) box.material.emissionColor = {0, 0.5f, 0, 1};
    }
    const ImageData frame = Frame();
    EXPECT_EQ(renderer->drawCalls(), 1) << "five boxes, one draw";
    for (int i = 0; i < 5; ++i) {
        // Projects the box centre the way the camera does, then maps -1..1 to 0..W. Box 2 stands
        // at x = 0 and so lands on pixel 0.5 * 320 = 160. The row is H / 2 because y is 0.
        const Vector4 clip = camera->projectionMatrix() * camera->worldToCameraMatrix() *
                             Vector4(static_cast<float>(i) * 1.2f - 2.4f, 0, 0, 1);
        const int x = static_cast<int>((clip.x / clip.w * 0.5f + 0.5f) * W);
        const Vector4 c = i == 3 ? Vector4(1, 0.5f, 1, 1) : colours[i];
        // The cast cuts 0.5 * 255 = 127.5 down to 127 while the frame may hold 128; the tolerance
        // of 3 covers that.
        EXPECT_TRUE(Near(frame.At(x, H / 2), static_cast<int>(c.x * 255), static_cast<int>(c.y * 255),
                         static_cast<int>(c.z * 255), 3))
            << "box " << i << " shows " << int(frame.At(x, H / 2)[0]) << "," << int(frame.At(x, H / 2)[1])
            << "," << int(frame.At(x, H / 2)[2]);
    }
}

TEST_F(RenderTest, GlowsAddLightAndShakesMoveTheView) {
    const ImageData empty = Frame();
    GameObject& beam = runtime.CreateGameObject("Beam");
    auto& line = beam.AddComponent<VolumetricLine>();
    line.SetStartAndEndPoints({-2, 0, 0}, {2, 0, 0});
    line.lineWidth = 0.3f;
    line.color = {1, 0.5f, 0, 1};
    const ImageData lit = Frame();
    const std::uint8_t* on = lit.At(W / 2, H / 2);
    EXPECT_GT(on[0], 150);
    EXPECT_GE(on[2], 102) << "additive: the blue behind stays";
    // The beam lies along the middle row, so its glow must have died out 30 rows above it.
    EXPECT_EQ(Changed(empty, lit, 0, 0, W, H / 2 - 30), 0);

    // A shaker beside the camera (not above it) still moves the main view.
    GameObject& rig = runtime.CreateGameObject("Rig");
    auto& shaker = rig.AddComponent<CameraShaker>();
    CameraShakeParams params;
    params.positionStrength = 0.5f;
    params.rotationStrength = 5.0f;
    shaker.AddShake(BounceShake(params));
    // Stepped by hand instead of through Frame(), so that the shake can be seen to be active
    // between the step and the capture. Without that check, an unmoved picture could simply mean
    // that the shake was over.
    runtime.Step();
    ASSERT_GT(shaker.activeShakes(), 0);
    const ImageData shaken = renderer->CaptureFrame();
    EXPECT_GT(Changed(lit, shaken, 0, 0, W, H), 50);
}

TEST_F(RenderTest, ButtonsLightUnderThePointerAndDarkenWhilePressed) {
    GameObject& root = runtime.CreateGameObject("Canvas");
    root.AddComponent<Canvas>();
    GameObject& object = runtime.CreateGameObject("Button");
    object.transform().SetParent(&root.transform(), false);
    RectTransform::Of(object).SetSizeDelta({100, 50});
    // Mid grey, so lighting up shows as well as darkening.
    object.AddComponent<engine::Image>().color = {0.5f, 0.5f, 0.5f, 1};
    Button& button = object.AddComponent<Button>();
    // Captures without stepping, so a runtime.Step() must come first for the button to take up the
    // pointer. Red alone is enough because the button is grey.
    auto level = [&] { return static_cast<int>(renderer->CaptureFrame().At(W / 2, H / 2)[0]); };

    EventSystem& events = *EventSystem::Instance();
    events.InjectPointer(PointerEventData::MOUSE_POINTER_ID, {10, 10},
                         false);  // the mouse, away from the button
    runtime.Step();
    const int normal = level();
    // The same spot is used for hovering and pressing; only the last argument, the button being
    // down, differs.
    events.InjectPointer(PointerEventData::MOUSE_POINTER_ID, {W / 2.0f, H / 2.0f}, false);
    runtime.Step();
    const int hovered = level();
    events.InjectPointer(PointerEventData::MOUSE_POINTER_ID, {W / 2.0f, H / 2.0f}, true);
    runtime.Step();
    const int pressed = level();
    // The pointer is still down on the button here, so the disabled look must win over the pressed
    // one.
    button.interactable = false;
    runtime.Step();
    const int disabled = level();

    EXPECT_GT(hovered, normal + 40);
    EXPECT_LT(pressed, normal - 25);
    EXPECT_LT(disabled, normal - 30);  // faded toward the clear colour behind
}

}  // namespace
}  // namespace engine
