// The game's sounds are wired in its data: gun, bullet, zombie, player and scene files hand
// names to the sound players through event lists and animation events. A misspelt name
// plays nothing and nobody notices, so every name the data passes is checked against the
// sound table here, the data together must reach every name of the table, and in the arena
// a real shot has to reach the shared source.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ShippedScene.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ResourcePath.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/input/TestInputBackend.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/platform/SettingsStore.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Templates.h"
#include "game/audio/SoundManager.h"
#include "game/weapons/GunShooter.h"
#include "game/weapons/PlayerInventory.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

fs::path Assets() {
    return fs::path(HORDA_SOURCE_DIR) / "assets";
}

json Read(const std::string& relative) {
    std::ifstream in(Assets() / relative);
    EXPECT_TRUE(in) << relative;
    return in ? json::parse(in) : json::object();
}

// One object of a scene or template, as the wiring sees it: its components by type.
using Components = std::map<std::string, json>;

Components ComponentsOf(const json& object) {
    Components found;
    if (object.contains("template")) found = ComponentsOf(Read(object["template"].get<std::string>()));
    if (object.contains("components"))
        for (const json& c : object["components"])
            found[c["type"].get<std::string>()] = c.value("fields", json::object());
    return found;
}

// Walks every object of one scene or template file and records the sound names it hands on.
class Collector {
public:
    std::set<std::string> names;

    void File(const std::string& relative) {
        file = relative;
        const json root = Read(relative);
        ids.clear();
        if (root.contains("objects")) {
            for (const json& o : root["objects"]) Index(o);
            for (const json& o : root["objects"]) Object(o);
        } else {
            Index(root);
            Object(root);
        }
    }

private:
    std::string file;
    std::map<std::string, Components> ids;

    void Index(const json& object) {
        if (object.contains("id")) ids[object["id"].get<std::string>()] = ComponentsOf(object);
        if (object.contains("children"))
            for (const json& c : object["children"]) Index(c);
    }

    // Expands a base name over [minIndex, maxIndex) of the PlayRandomSound that receives it.
    void Numbered(const std::string& base, const Components& on, const std::string& where) {
        const auto it = on.find("PlayRandomSound");
        ASSERT_NE(it, on.end()) << where << ": \"" << base << "\" goes to an object without PlayRandomSound";
        const int lo = it->second.value("minIndex", 0), hi = it->second.value("maxIndex", 0);
        EXPECT_LT(lo, hi) << where << ": empty index range for \"" << base << "\"";
        for (int n = lo; n < hi; ++n) names.insert(base + std::to_string(n));
    }

    void Calls(const json& list, const std::string& where) {
        for (const json& call : list) {
            if (!call.is_object() || !call.contains("method")) continue;
            const std::string method = call["method"].get<std::string>();
            const std::string arg =
                call.contains("arg") && call["arg"].is_string() ? call["arg"].get<std::string>() : "";
            if (method == "SoundPlayer.PlayAudio" || method == "PlaySoundOnEvent.PlaySound" ||
                method == "RandomPlaySoundOnEvent.PlaySoundAtRandom") {
                names.insert(arg);
            } else if (method == "PlayRandomSound.PlaySound") {
                const auto target = ids.find(call.value("target", ""));
                ASSERT_NE(target, ids.end()) << where << ": unknown target of " << method;
                Numbered(arg, target->second, where);
            }
        }
    }

    // Animation events call by bare name on the components of the animator's own object.
    void Clip(const std::string& path, const Components& on, const std::string& where) {
        const json clip = Read(path);
        if (!clip.contains("events")) return;
        for (const json& e : clip["events"]) {
            const std::string function = e["function"].get<std::string>();
            if (!e.contains("argument") || !e["argument"].is_string()) continue;
            const std::string arg = e["argument"].get<std::string>();
            const std::string at = where + " " + path;
            if (function == "PlayAudio") {
                EXPECT_TRUE(on.count("SoundPlayer")) << at << ": \"" << arg << "\" with no SoundPlayer";
                names.insert(arg);
            } else if (function == "PlaySoundAtRandom") {
                EXPECT_TRUE(on.count("RandomPlaySoundOnEvent")) << at << ": \"" << arg << "\"";
                names.insert(arg);
            } else if (function == "PlaySound") {
                if (on.count("PlaySoundOnEvent")) names.insert(arg);
                if (on.count("PlayRandomSound")) Numbered(arg, on, at);
                EXPECT_TRUE(on.count("PlaySoundOnEvent") || on.count("PlayRandomSound"))
                    << at << ": \"" << arg << "\"";
            }
        }
    }

    void Object(const json& object) {
        const std::string where = file + " " + object.value("name", object.value("id", std::string("?")));
        const Components components = ComponentsOf(object);
        for (const auto& [type, fields] : components) {
            for (const auto& [key, value] : fields.items())
                if (value.is_array() && !value.empty() && value[0].is_object() && value[0].contains("method"))
                    Calls(value, where + "." + type + "." + key);
            if (type == "RandomSoundPlayer") {
                ASSERT_TRUE(fields.contains("audioNames") && !fields["audioNames"].empty()) << where;
                for (const json& n : fields["audioNames"]) names.insert(n.get<std::string>());
            }
            if (type == "PlayerFootStepMotor")
                for (int n = fields.value("minIndex", 0); n < fields.value("maxIndex", 0); ++n)
                    names.insert(fields.value("soundName", std::string()) + std::to_string(n));
            if (type == "Animator" && fields.contains("controller")) {
                const json controller = Read(fields["controller"].get<std::string>());
                for (const json& layer : controller["layers"])
                    for (const json& state : layer["states"])
                        if (state.contains("clip")) Clip(state["clip"].get<std::string>(), components, where);
            }
        }
        // Overrides in scenes replace a template's event lists.
        if (object.contains("overrides"))
            for (const auto& [type, fields] : object["overrides"].items())
                for (const auto& [key, value] : fields.items())
                    if (value.is_array()) Calls(value, where + " override " + type + "." + key);
        if (object.contains("children"))
            for (const json& c : object["children"]) Object(c);
    }
};

TEST(SoundWiring, EveryNameTheDataPlaysIsInTheTableAndTogetherTheyCoverIt) {
    Collector collector;
    for (const char* folder : {"scenes", "templates"})
        for (const auto& entry : fs::recursive_directory_iterator(Assets() / folder)) {
            const std::string path = fs::relative(entry.path(), Assets()).generic_string();
            // Controllers and clips are read through the animators that play them.
            if (entry.path().extension() != ".json" || path.find("/anim/") != std::string::npos) continue;
            collector.File(path);
        }
    // Played by code: each crouch press, each purchase.
    std::set<std::string> heard = collector.names;
    heard.insert("boomEffect");
    heard.insert("cashRegister");

    for (const std::string& name : heard)
        EXPECT_NE(SoundManager::Find(name), nullptr) << "\"" << name << "\" is not a sound";
    for (const SoundManager::Entry& e : SoundManager::Table())
        EXPECT_TRUE(heard.count(std::string(e.name))) << "nothing in the data plays \"" << e.name << "\"";
}

using scenario::FPS;

// The arena played headless, with every clip of the table replaced by a short tone: the
// wiring is under test, not the synthesised clips, so a shot has something to play whether
// or not the clips were built.
class ArenaSounds : public scenario::ShippedScene {
protected:
    void SetUp() override {
        ShippedScene::SetUp();
        Load("scenes/arena.json");
        ASSERT_TRUE(SoundManager::audioSrc);
        auto tone = engine::AudioClip::CreateFromSamples("test tone", std::vector<std::int16_t>(22050, 4000),
                                                         44100, 1);
        ASSERT_TRUE(tone) << tone.ErrorText();
        for (const SoundManager::Entry& e : SoundManager::Table()) *e.clip = tone.Value();
        inventory = PlayerInventory::Singleton();
        ASSERT_NE(inventory, nullptr);
    }
    void TearDown() override {
        runtime.reset();
        // Later tests load the real clips again with a manager of their own.
        for (const SoundManager::Entry& e : SoundManager::Table()) *e.clip = nullptr;
        ShippedScene::TearDown();
    }

    PlayerInventory* inventory = nullptr;
};

TEST_F(ArenaSounds, APistolShotSoundsOnceOnTheSharedSource) {
    engine::GameObject* gun = Spawn("templates/weapons/guns/pistol.json", inventory->transform().position());
    ASSERT_NE(gun, nullptr);
    inventory->AllocateGunSlot(*gun);
    runtime->Run(5);
    auto* shooter = gun->GetComponent<GunShooter>();
    ASSERT_NE(shooter, nullptr);
    ASSERT_TRUE(gun->activeInHierarchy());
    const int ammo = shooter->ammoAmount;
    EXPECT_EQ(SoundManager::audioSrc->voiceCount(), 0);

    backend->PressMouseButton(engine::MouseButton::LEFT);
    runtime->Run(3);
    backend->ReleaseMouseButton(engine::MouseButton::LEFT);
    EXPECT_EQ(shooter->ammoAmount, ammo - 1) << "one semi-automatic shot";
    EXPECT_EQ(SoundManager::audioSrc->voiceCount(), 1) << "the shot plays once on the shared source";
    runtime->Run(FPS);
    EXPECT_EQ(SoundManager::audioSrc->voiceCount(), 0) << "a one-shot, not a loop";
}

TEST_F(ArenaSounds, TheBossGreetsOnArrivalThenStompsAndStrikesOnItsOwnSource) {
    engine::LogCapture log;
    const engine::Vector3 near = inventory->transform().position() + engine::Vector3(0.0f, -1.0f, 2.0f);
    engine::GameObject* brute = Spawn("templates/zombies/brute.json", near);
    ASSERT_NE(brute, nullptr);
    auto* voice = brute->GetComponent<engine::AudioSource>();
    ASSERT_NE(voice, nullptr);
    // Its taunts share its source; silenced, whatever sounds there is a step or a strike.
    SoundManager::brontalTaunt1 = nullptr;
    SoundManager::brontalTaunt2 = nullptr;
    runtime->Run(2);
    EXPECT_GE(SoundManager::audioSrc->voiceCount(), 1) << "the welcome as soon as it runs";

    // Steps and strikes land on the boss's own source, so they come from where it stands.
    int most = 0;
    for (int i = 0; i < 6 * FPS; ++i) {
        runtime->Step();
        most = std::max(most, voice->voiceCount());
    }
    EXPECT_GE(most, 1);
    for (const engine::LogEntry& e : log.Entries()) EXPECT_EQ(e.level, engine::LogLevel::INFO) << e.text;
}

}  // namespace
