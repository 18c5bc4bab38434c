// The shipped menus as a player meets them: buttons that answer the pointer, screens that
// show their saved settings, and layouts without holes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ShippedScene.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/render/DisplayOptions.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundManager.h"
#include "game/core/GPGSManager.h"
#include "game/core/SaveStatsRecord.h"
#include "game/ui/hud/GameUIManager.h"
#include "game/ui/menus/Menu.h"

namespace {

using engine::Vector2;
using engine::Vector4;
using scenario::FPS;

class Menus : public scenario::ShippedScene {
protected:
    void SetUp() override {
        ShippedScene::SetUp();
        engine::Canvas::SetScreenSize(1280, 720);
    }
    /// Puts the mouse at `at`, pressed or not, for one frame.
    void Mouse(Vector2 at, bool pressed) {
        engine::EventSystem::Instance()->InjectPointer(engine::PointerEventData::MOUSE_POINTER_ID, at,
                                                       pressed);
        runtime->Step();
    }
    /// The shown button whose label reads `label`, or null.
    static engine::Button* Shown(const std::string& label) {
        for (engine::Button* b : engine::FindObjectsOfType<engine::Button>()) {
            if (!b->gameObject().activeInHierarchy()) continue;
            const engine::Text* text = b->GetComponentInChildren<engine::Text>();
            if (text && text->text == label) return b;
        }
        return nullptr;
    }
    /// Clicks the shown button labelled `label` and runs a frame; fails the test when there is none.
    void Click(const std::string& label) {
        engine::Button* b = Shown(label);
        ASSERT_NE(b, nullptr) << "no button \"" << label << "\" on screen";
        b->onClick.Invoke();
        runtime->Step();
    }
    /// The shown slider on the object named `name`, or null.
    static engine::Slider* ShownSlider(const std::string& name) {
        for (engine::Slider* s : engine::FindObjectsOfType<engine::Slider>())
            if (s->gameObject().activeInHierarchy() && s->gameObject().GetName() == name) return s;
        return nullptr;
    }
    /// Loads `scene` and brings up its options screen: from the main menu, or from the pause.
    void OpenOptions(const char* scene) {
        Load(scene);
        if (std::string(scene) != "scenes/menu.json") {
            Menu::Singleton()->OpenMenu("pauseMenu");
            runtime->Step();
        }
        Click("Opções");
    }
};

const char* const OPTION_SCREENS[] = {"scenes/menu.json", "scenes/level1.json"};

// How bright the button picture's middle tone is drawn, 0..255.
float DrawnLevel(const engine::Button& button) {
    constexpr float PICTURE_MID_TONE = 0x2b;  // the picture's slate body
    const engine::Image* image = button.GetComponent<engine::Image>();
    const Vector4 colour = (image ? image->color : Vector4(1.0f)) * button.tint();
    return PICTURE_MID_TONE * (colour.x + colour.y + colour.z) / 3.0f;
}

TEST_F(Menus, EveryMainMenuButtonLightsUpUnderThePointerAndDarkensWhenPressed) {
    Load("scenes/menu.json");
    std::vector<engine::Button*> buttons;
    for (engine::Button* b : engine::FindObjectsOfType<engine::Button>())
        if (b->gameObject().activeInHierarchy()) buttons.push_back(b);
    ASSERT_GE(buttons.size(), 4u);
    for (engine::Button* b : buttons) {
        SCOPED_TRACE(b->gameObject().GetName());
        const Vector2 centre(b->transform().position());
        Mouse({5, 5}, false);
        const float normal = DrawnLevel(*b);
        Mouse(centre, false);
        const float hover = DrawnLevel(*b);
        Mouse(centre, true);
        const float pressed = DrawnLevel(*b);
        // Clearly visible steps, far above the last bit of a colour channel.
        EXPECT_GE(hover - normal, 15.0f);
        EXPECT_GE(normal - pressed, 10.0f);
        // Lifting away from the button does not click it.
        Mouse({5, 5}, true);
        Mouse({5, 5}, false);
    }
}

class OptionScreens : public Menus, public ::testing::WithParamInterface<const char*> {};

TEST_P(OptionScreens, EverySliderShowsTheStoredValueEachTimeTheScreenOpens) {
    SoundManager::SetMasterVolume(0.25f);
    SoundManager::SetEffectsVolume(0.5f);
    OpenOptions(GetParam());
    engine::Slider* sense = ShownSlider("SensitivitySlider");
    ASSERT_NE(sense, nullptr);
    const float midSense = (sense->minValue + sense->maxValue) / 2.0f;
    SaveStatsRecord::SaveMouseSense(midSense);
    ASSERT_NE(ShownSlider("VolumeSlider"), nullptr);
    EXPECT_FLOAT_EQ(ShownSlider("VolumeSlider")->value(), 0.25f);
    ASSERT_NE(ShownSlider("EffectsSlider"), nullptr);
    EXPECT_FLOAT_EQ(ShownSlider("EffectsSlider")->value(), 0.5f);

    // Changed elsewhere while the screen was closed: it opens at the new values.
    Click("Voltar");
    SoundManager::SetMasterVolume(0.75f);
    SoundManager::SetEffectsVolume(0.0f);
    Click("Opções");
    ASSERT_NE(ShownSlider("VolumeSlider"), nullptr);
    EXPECT_FLOAT_EQ(ShownSlider("VolumeSlider")->value(), 0.75f);
    EXPECT_FLOAT_EQ(ShownSlider("EffectsSlider")->value(), 0.0f);
    EXPECT_FLOAT_EQ(ShownSlider("SensitivitySlider")->value(), midSense);
    // Opening never wrote the settings back.
    EXPECT_FLOAT_EQ(SoundManager::GetMasterVolume(), 0.75f);
}

TEST_P(OptionScreens, OptionsReplaceTheScreenBelowAndTellTheFullscreenState) {
    OpenOptions(GetParam());
    ASSERT_NE(engine::FindObjectOfType<engine::DisplayOptions>(), nullptr);
    engine::FindObjectOfType<engine::DisplayOptions>()->SetFullscreen(false);
    EXPECT_EQ(Shown("Continuar"), nullptr) << "the pause menu shows through the options";
    EXPECT_EQ(Shown("Jogar"), nullptr) << "the main menu shows through the options";
    ASSERT_NE(Shown("Tela cheia: não"), nullptr);
    Click("Tela cheia: não");
    EXPECT_NE(Shown("Tela cheia: sim"), nullptr);
    Click("Tela cheia: sim");
    EXPECT_NE(Shown("Tela cheia: não"), nullptr);

    Click("Voltar");
    EXPECT_EQ(ShownSlider("VolumeSlider"), nullptr);
    EXPECT_NE(Shown("Opções"), nullptr) << "back where the options were opened from";
}

INSTANTIATE_TEST_SUITE_P(Scenes, OptionScreens, ::testing::ValuesIn(OPTION_SCREENS), [](const auto& info) {
    return std::string(info.param).find("menu") != std::string::npos ? std::string("mainMenu")
                                                                     : std::string("pause");
});

// Signed in, "Entrar" hides; signed out, "Placar" does. Either way the column closes up.
TEST_F(Menus, TheMainMenuButtonsCloseUpAroundAHiddenOne) {
    Load("scenes/menu.json");
    GPGSManager* games = engine::FindObjectOfType<GPGSManager>();
    ASSERT_NE(games, nullptr);
    for (const bool signedIn : {true, false}) {
        // As the sign-in answer sets them.
        games->logInButton->SetActive(!signedIn);
        games->leaderboardsBt->SetActive(signedIn);
        runtime->Step();
        std::vector<float> heights;
        for (const char* label : {"Jogar", "Opções", "Placar", "Entrar", "Sair"})
            if (const engine::Button* b = Shown(label)) heights.push_back(b->transform().position().y);
        ASSERT_EQ(heights.size(), 4u);
        for (std::size_t i = 2; i < heights.size(); ++i)
            EXPECT_FLOAT_EQ(heights[i - 1] - heights[i], heights[0] - heights[1])
                << "a hole above button " << i;
    }
}

}  // namespace

namespace {

struct TapStyle {
    const char* name;
    int heldFrames;  // 0: down and up within one frame
};

// Phone mode on a desktop: the mouse is the finger, through the input layer as in the game.
class PhoneMenus : public Menus, public ::testing::WithParamInterface<TapStyle> {
protected:
    void SetUp() override {
        Menus::SetUp();
        engine::InputSystem& input = runtime->GetOrAddSubsystem<engine::InputSystem>();
        input.SetMouseAsTouch(true);
        engine::EventSystem::Instance()->SetPointerSource(&input.pointerSource());
    }
    /// A tap on the shown element named `name`, then a few frames to react.
    void Tap(const std::string& name) {
        engine::GameObject* target = nullptr;
        for (engine::RectTransform* r : engine::FindObjectsOfType<engine::RectTransform>())
            if (r->gameObject().activeInHierarchy() && r->gameObject().GetName() == name)
                target = &r->gameObject();
        ASSERT_NE(target, nullptr) << name;
        backend->SetMousePosition(Vector2(target->transform().position()));
        backend->PressMouseButton(engine::MouseButton::LEFT);
        runtime->Run(GetParam().heldFrames);
        backend->ReleaseMouseButton(engine::MouseButton::LEFT);
        runtime->Run(5);
    }
};

TEST_P(PhoneMenus, ThePauseButtonPausesAgainAfterResuming) {
    Load("scenes/level1.json");
    GameUIManager* hud = GameUIManager::Singleton();
    ASSERT_NE(hud, nullptr);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        Tap("PauseButton");
        EXPECT_TRUE(hud->IsPaused());
        Tap("ResumeButton");
        EXPECT_FALSE(hud->IsPaused());
    }
}

INSTANTIATE_TEST_SUITE_P(Taps, PhoneMenus, ::testing::Values(TapStyle{"instant", 0}, TapStyle{"short", 9}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
