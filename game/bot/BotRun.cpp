/*
 * Plays the game without a person and sums up how it went. RunBot prepares an isolated setting
 * (memory-only store, optional fixed clock, own runtime), loads the scene and hands over to
 * PlayBot, which attaches the scripted player and steps the runtime until a stop condition holds.
 * Kills arrive through an event while stepping; round, money and time are read once at the end.
 * The global store and clock are swapped before the runtime exists and put back after it is gone.
 */
#include "game/bot/BotRun.h"

#include <cstdio>
#include <memory>

#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/SettingsStore.h"
#include "engine/scene/SceneManager.h"
#include "game/bot/ScriptedPlayer.h"
#include "game/core/DestructableObject.h"
#include "game/core/DoOnPlayerLost.h"
#include "game/core/LevelManager.h"
#include "game/core/ZombieBehaviour.h"
#include "game/economy/GetMoneyOnDestroy.h"
#include "game/economy/Wallet.h"
#include "game/weapons/PlayerInventory.h"

std::string BotResult::Line() const {
    // snprintf cuts the text off at the buffer's size, so very large values shorten the line
    // instead of overrunning it.
    char text[160];
    std::snprintf(text, sizeof text, "round %d kills %d money %d frames %d time %.1f", round, kills, money,
                  frames, seconds);
    return text;
}

namespace {

/// Counts kills through the class-wide event the round manager counts too.
struct KillCounter {
    int kills = 0;
    KillCounter() {
        // The handler captures this object's address and is registered under it, so the counter
        // must stay in place (hence no copying) and has to unregister in its destructor.
        GetMoneyOnDestroy::onGotDestroyed.Add(this, [this] { ++kills; });
    }
    ~KillCounter() { GetMoneyOnDestroy::onGotDestroyed.Remove(this); }
    KillCounter(const KillCounter&) = delete;
    KillCounter& operator=(const KillCounter&) = delete;
};

void Trace(int frame, const engine::GameObject& body, int round) {
    const engine::Vector3 at = body.transform().position();
    const auto* health = body.GetComponent<DestructableObject>();
    const auto* wallet = body.GetComponent<Wallet>();
    const auto* inventory = body.GetComponent<PlayerInventory>();
    const GunShooterData* gun = inventory ? inventory->GetActiveGun() : nullptr;
    // Zombies are counted without a look at their health, so the number can be higher than the
    // targets the bot itself would consider.
    int alive = 0;
    // -1 marks that no zombie has been measured yet, and is also what the line prints when there
    // are none.
    float nearest = -1.0f;
    for (ZombieBehaviour* zombie : engine::FindObjectsOfType<ZombieBehaviour>()) {
        ++alive;
        const float d = glm::length(zombie->transform().position() - at);
        if (nearest < 0.0f || d < nearest) nearest = d;
    }
    std::fprintf(
        stderr,
        "bot: frame %d round %d at (%.1f %.1f %.1f) hp %.0f money %d gun %s mag %d reserve %d/%d/%d/%d "
        "zombies %d nearest %.1f\n",
        frame, round, at.x, at.y, at.z, health ? health->hp : 0.0f, wallet ? wallet->GetMoney() : 0,
        gun ? gun->gameObject().GetName().c_str() : "-", gun ? gun->GetAmmoAmount() : 0,
        inventory ? inventory->GetAmmoAmount()[0] : 0, inventory ? inventory->GetAmmoAmount()[1] : 0,
        inventory ? inventory->GetAmmoAmount()[2] : 0, inventory ? inventory->GetAmmoAmount()[3] : 0, alive,
        nearest);
}

}  // namespace

BotResult PlayBot(engine::Runtime& runtime, const BotOptions& options) {
    BotResult result;
    PlayerInventory* inventory = PlayerInventory::Singleton();
    if (!inventory) {
        result.error = "the scene has no player (no PlayerInventory)";
        return result;
    }
    runtime.GetOrAddSubsystem<engine::InputSystem>().UseTestBackend();
    engine::GameObject& body = inventory->gameObject();
    // Held as references that can turn empty, because stepping the game may remove these
    // components; the loop treats missing health as death.
    engine::Ref<DestructableObject> health(body.GetComponent<DestructableObject>());
    engine::Ref<Wallet> wallet(body.GetComponent<Wallet>());
    body.AddComponent<ScriptedPlayer>().ApplySkill(options.skill);

    KillCounter counter;
    // The runtime may have been running before this call, so the time played is a difference and
    // not the clock itself.
    const float startTime = engine::Time::time();
    auto round = [] {
        LevelManager* levels = LevelManager::Singleton();
        return levels ? levels->GetRound() : 0;
    };
    // No cap becomes -1, which the loop reads as endless; a cap of 0 plays no frame at all.
    const int cap = options.frames.value_or(-1);
    while (cap < 0 || result.frames < cap) {
        // Tested before death, so a round that begins in the very frame the player dies still
        // counts as reached.
        if (options.untilRound > 0 && round() >= options.untilRound) {
            result.reachedRound = true;
            break;
        }
        if (DoOnPlayerLost::lost || !health || health->hp <= 0.0f) {
            result.died = true;
            break;
        }
        if (runtime.QuitRequested()) break;
        runtime.Step();
        ++result.frames;
        if (options.traceEvery > 0 && result.frames % options.traceEvery == 0)
            Trace(result.frames, body, round());
    }
    // A frame cap ends the loop straight after a step, before the test at its top. With a cap of
    // 5400, a round that begins on frame 5400 is noticed only here.
    if (options.untilRound > 0 && !result.reachedRound && !result.died && round() >= options.untilRound)
        result.reachedRound = true;
    result.round = round();
    result.kills = counter.kills;
    result.money = wallet ? wallet->GetMoney() : 0;
    result.seconds = static_cast<double>(engine::Time::time() - startTime);
    return result;
}

BotResult RunBot(const BotOptions& options) {
    auto store = engine::SettingsStore::CreateMemoryOnly();
    engine::SettingsStore* previous = engine::SettingsStore::Instance();
    engine::SettingsStore::SetInstance(store.get());
    if (options.seed) {
        // The fixed clock governs every reseed the game makes from it; seeding the generator as
        // well covers draws made before the first reseed.
        engine::Clock::SetFixedMillisecond(*options.seed);
        engine::Random::InitState(*options.seed);
    }
    BotResult result;
    {
        // The inner block destroys the runtime while the memory-only store is still installed, so
        // shutdown code cannot reach the previous store or a freed one.
        engine::RuntimeSettings settings;
        settings.fixedFrameTime = 1.0f / 60.0f;
        engine::Runtime runtime(settings);
        if (engine::Status loaded = engine::SceneManager::LoadSceneNow(options.scene); !loaded)
            result.error = loaded.ErrorText();
        else
            result = PlayBot(runtime, options);
    }
    if (options.seed) engine::Clock::SetFixedMillisecond(-1);
    engine::SettingsStore::SetInstance(previous);
    return result;
}
