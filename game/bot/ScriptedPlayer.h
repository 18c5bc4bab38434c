#pragma once
// A player made of code, for soak runs and scenario tests. It looks at the scene the way a
// player looks at the screen (positions, the magazine count, the purse) and answers only
// through the input layer's scripted device source: mouse motion to turn, the left button
// to fire, R, F and W/A/S/D. It never calls the game's components, so a run exercises the
// same input path, guns, pickups and purchases a person would.
//
// Everything it decides comes from the scene and the frame count; its random choices (which
// way to circle, and a novato's aim errors) are seeded from Clock::Millisecond, as the game's
// own draws are, so a fixed millisecond replays a run exactly.

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <random>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/input/Key.h"

namespace engine {
class GameObject;
class TestInputBackend;
}  // namespace engine

class DestructableObject;
class FirstPersonController;
class GunShooterData;
class PlayerInventory;
class ZombieBehaviour;

/// How well the bot plays: normal reacts at once, aims true and turns fast; novato plays
/// with a person's handicaps (a reaction time, a small aim error, a capped turn rate).
enum class BotSkill { normal, novato };

class ScriptedPlayer : public engine::Component {
public:
    /// Mouse-delta scale of the look action (DeltaCamNoMobile on the mouse): its binding's
    /// times the action's.
    static constexpr float MOUSE_ACTION_SCALE = 0.05f * 1.5f;

    /// Largest turn per frame, in degrees: fast, but not a snap a person could not make.
    float maxTurnPerFrame = 9.0f;
    /// Aim error (degrees) within which the trigger is pulled.
    float fireAngle = 4.0f;
    /// Zombies farther than this are ignored as targets (scene units).
    float engageDistance = 40.0f;
    /// Closer than this, the bot backs off while it circles.
    float retreatDistance = 5.0f;
    /// Closer than this, no detour to a pickup is taken.
    float safeDistance = 7.0f;
    /// Reserve (rounds of the held gun's type, magazine included) at or below which it buys.
    int lowReserve = 10;
    /// Frames F is held for a purchase (the hold interaction needs 0.4 s).
    int buyHoldFrames = 36;
    /// Frames between two changes of the circling direction.
    int strafeSwitchFrames = 150;
    /// Game seconds before it acts on what it sees: a new target, or where a target has gone.
    float reactionTime = 0.0f;
    /// Largest aim error, in degrees, drawn anew for each target and after each shot (half
    /// of it vertically); the draws come from the clock millisecond, so a seed replays them.
    float aimErrorDegrees = 0.0f;
    /// Turn-rate cap in degrees per second of game time (0: only maxTurnPerFrame).
    float maxTurnRate = 0.0f;

    /// Sets the handicaps above for `skill`.
    void ApplySkill(BotSkill skill);

    /// After every other component: decisions use this frame's results, and the input they
    /// queue is applied at the start of the next frame, like a real device.
    int ExecutionOrder() const override { return 10000; }

    void Start() override;
    void LateUpdate() override;

    /// Frames played since the bot started.
    int GetFrames() const { return frames; }
    /// Shots requested (presses of the fire button).
    int GetTriggerPulls() const { return triggerPulls; }
    /// Purchases attempted (completed F holds).
    int GetBuyAttempts() const { return buyAttempts; }

private:
    struct Movement {
        float right = 0.0f;    // -1 .. 1 along the body's right
        float forward = 0.0f;  // -1 .. 1 along the body's forward
    };

    engine::TestInputBackend* Backend() const;
    ZombieBehaviour* NearestZombie(const engine::Vector3& from, float& distance) const;
    engine::GameObject* NearestPickup(const engine::Vector3& from, const PlayerInventory* inventory) const;
    engine::GameObject* NearestDropSpot(const engine::Vector3& from, int money) const;
    bool CanSee(const engine::Vector3& eye, const engine::Vector3& point,
                const engine::GameObject* target) const;
    int Reserve(const PlayerInventory* inventory, const GunShooterData* gun) const;
    int BestGunSlot(const PlayerInventory* inventory) const;

    struct Sighting {
        float time = 0.0f;
        engine::Ref<ZombieBehaviour> zombie;
        engine::Vector3 position{0.0f, 0.0f, 0.0f};
    };

    /// The nearest zombie and where it stood, as seen reactionTime ago; a zombie gone since is none.
    ZombieBehaviour* Perceive(const engine::Vector3& from, engine::Vector3& position, float& distance);
    void DrawAimError();
    void Aim(const engine::Vector3& point, float& yawError, float& pitchError, bool withError = false);
    void Fire(bool wanted, bool automatic);
    void Move(Movement movement);
    void SetKey(engine::Key key, bool down);
    Movement Towards(const engine::Vector3& worldDirection) const;
    Movement Evade(const engine::Vector3& threat);

    engine::Ref<DestructableObject> health;
    engine::Vector3 home{0.0f, 0.0f, 0.0f};
    std::array<bool, static_cast<std::size_t>(engine::Key::COUNT)> keys{};
    bool fireHeld = false;
    int frames = 0;
    int triggerPulls = 0;
    int buyAttempts = 0;
    int buyFrames = 0;    // > 0 while F is held for a purchase
    int buyCooldown = 0;  // frames until the next purchase may start
    int reloadCooldown = 0;
    int switchCooldown = 0;
    int strafeSign = 1;
    int strafeFrames = 0;
    int stuckFrames = 0;
    engine::Vector3 lastPosition{0.0f, 0.0f, 0.0f};
    std::deque<Sighting> sightings;
    const ZombieBehaviour* aimedAt = nullptr;
    std::mt19937 aimRandom;
    float aimYawError = 0.0f;
    float aimPitchError = 0.0f;
};
