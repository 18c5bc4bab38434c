/*
 * Plays the game through simulated keys and mouse, deciding anew in every LateUpdate. Each pass
 * first looks after the gun in hand, then perceives the nearest zombie, advances any purchase,
 * chooses one thing to look at and finally one direction to walk. Helper methods search the scene
 * or turn a wish into input: Aim moves the mouse, Fire works the trigger, and Towards and Evade
 * give a direction that Move turns into held keys. Purchases, cooldowns and circling carry over
 * between frames as counters, so their lengths depend on the frame rate.
 */
#include "game/bot/ScriptedPlayer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/input/TestInputBackend.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Camera.h"
#include "game/core/DestructableObject.h"
#include "game/core/DoOnPlayerLost.h"
#include "game/core/ZombieBehaviour.h"
#include "game/economy/BuyingDoors.h"
#include "game/economy/BuyingDrops.h"
#include "game/economy/Wallet.h"
#include "game/player/FirstPersonController.h"
#include "game/weapons/GunDrop.h"
#include "game/weapons/GunInfo.h"
#include "game/weapons/GunShooter.h"
#include "game/weapons/PlayerInventory.h"

namespace {

constexpr float RAD_TO_DEG = 57.29578f;
// Zombies (6) and the player (7) do not block the bot's view of a pickup or a target.
constexpr int VIEW_BLOCKERS = engine::Physics::DefaultRaycastLayers & ~(1 << 6) & ~(1 << 7);

// Horizontal length only; height is ignored, so slopes and steps do not distort walking distances.
float Flat(const engine::Vector3& v) {
    return std::sqrt(v.x * v.x + v.z * v.z);
}

// An object without a health component counts as alive for as long as it is active.
bool Alive(const engine::GameObject& object) {
    const auto* health = object.GetComponent<DestructableObject>();
    return object.activeInHierarchy() && (!health || health->hp > 0.0f);
}

}  // namespace

engine::TestInputBackend* ScriptedPlayer::Backend() const {
    engine::InputSystem* input = engine::InputSystem::Instance();
    return input ? &input->UseTestBackend() : nullptr;
}

void ScriptedPlayer::Start() {
    health = GetComponent<DestructableObject>();
    // The starting point serves as the middle of the level: Evade drifts back toward it, and an
    // idle bot returns to it.
    home = transform().position();
    lastPosition = home;
    // Which way it first circles: the engine's generator, as reseeded by the game.
    engine::Random::InitState(engine::Clock::Millisecond());
    strafeSign = engine::Random::Range(0, 2) == 0 ? -1 : 1;
    // A generator of its own, so the aim errors leave the game's draws as they were.
    aimRandom.seed(static_cast<std::uint32_t>(engine::Clock::Millisecond()));
}

void ScriptedPlayer::ApplySkill(BotSkill skill) {
    const bool novato = skill == BotSkill::novato;
    // 0 switches a limit off: no delay, no aim error, and no turn rate beyond the per-frame
    // maximum.
    reactionTime = novato ? 0.3f : 0.0f;
    aimErrorDegrees = novato ? 3.0f : 0.0f;
    maxTurnRate = novato ? 240.0f : 0.0f;
}

// Gives the zombie as it was reactionTime ago. Each call records what is nearest now, including
// nothing at all, and answers from the record that has just become old enough, so the bot is late
// both in noticing a zombie and in noticing that it has gone.
ZombieBehaviour* ScriptedPlayer::Perceive(const engine::Vector3& from, engine::Vector3& position,
                                          float& distance) {
    ZombieBehaviour* now = NearestZombie(from, distance);
    if (now) position = now->transform().position();
    if (reactionTime <= 0.0f) return now;
    const float t = engine::Time::time();
    sightings.push_back({t, engine::Ref<ZombieBehaviour>(now), position});
    // Keep the newest sighting at least reactionTime old at the front.
    while (sightings.size() > 1 && sightings[1].time <= t - reactionTime) sightings.pop_front();
    const Sighting& seen = sightings.front();
    // In the first moments of a run even the front sighting is too recent, and the bot sees
    // nothing.
    ZombieBehaviour* zombie = seen.time <= t - reactionTime ? seen.zombie.Get() : nullptr;
    // Health is checked as of now and not as of the sighting, so a zombie that has died is dropped
    // without delay.
    if (!zombie || !Alive(zombie->gameObject())) return nullptr;
    position = seen.position;
    // Measured from where the bot stands now to where the zombie stood then, to match the position
    // returned.
    distance = glm::length(position - from);
    return zombie;
}

// The error is drawn once and then kept, so the bot settles on a wrong point instead of trembling
// around the right one. With aimErrorDegrees 3, yaw is off by up to 3 degrees and pitch by up to
// 1.5.
void ScriptedPlayer::DrawAimError() {
    if (aimErrorDegrees <= 0.0f) return;
    std::uniform_real_distribution<float> error(-aimErrorDegrees, aimErrorDegrees);
    aimYawError = error(aimRandom);
    aimPitchError = 0.5f * error(aimRandom);
}

// Only changes reach the input device, so callers can state the wanted position of a key every
// frame without causing repeated presses.
void ScriptedPlayer::SetKey(engine::Key key, bool down) {
    auto& held = keys[static_cast<std::size_t>(key)];
    if (held == down) return;
    held = down;
    if (engine::TestInputBackend* backend = Backend()) {
        if (down)
            backend->PressKey(key);
        else
            backend->ReleaseKey(key);
    }
}

// With nobody in range the result is null and distance stays at the largest float. A zombie
// exactly at engageDistance still counts, and of two equally near the first found wins.
ZombieBehaviour* ScriptedPlayer::NearestZombie(const engine::Vector3& from, float& distance) const {
    ZombieBehaviour* best = nullptr;
    distance = std::numeric_limits<float>::max();
    for (ZombieBehaviour* zombie : engine::FindObjectsOfType<ZombieBehaviour>()) {
        if (!Alive(zombie->gameObject())) continue;
        const float d = glm::length(zombie->transform().position() - from);
        if (d < distance && d <= engageDistance) {
            distance = d;
            best = zombie;
        }
    }
    return best;
}

// A clear line means visible, and so does a line whose first hit belongs to the target or one of
// its children, since the target's own collider would otherwise hide it. Without a target,
// whatever is hit blocks the view.
bool ScriptedPlayer::CanSee(const engine::Vector3& eye, const engine::Vector3& point,
                            const engine::GameObject* target) const {
    engine::RaycastHit hit;
    if (!engine::Physics::Linecast(eye, point, hit, VIEW_BLOCKERS, engine::QueryTriggerInteraction::IGNORE))
        return true;
    return target && hit.collider && hit.transform && hit.transform->IsChildOf(target->transform());
}

engine::GameObject* ScriptedPlayer::NearestPickup(const engine::Vector3& from,
                                                  const PlayerInventory* inventory) const {
    engine::GameObject* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    auto consider = [&](engine::GameObject* object) {
        if (!object || !object->activeInHierarchy()) return;
        // Guns in the player's hands carry the "Gun" tag too.
        if (object->transform().IsChildOf(transform())) return;
        const engine::Vector3 at = object->transform().position();
        if (std::abs(at.y - from.y) > 3.0f) return;  // out of reach on another floor
        const float d = Flat(at - from);
        // The distance test comes before the ray cast to save casts. Equality is rejected too, so
        // an object already chosen is not tried again when a later search finds it.
        if (d >= bestDistance) return;
        // The line ends a little above the object's origin, so that the floor it lies on is less
        // likely to block it.
        if (!CanSee(from, at + engine::Vector3(0.0f, 0.3f, 0.0f), object)) return;
        best = object;
        bestDistance = d;
    };
    // With three or more guns in hand, guns on the ground are ignored, while objects tagged
    // "PickUp" still count.
    const bool roomForGun = !inventory || inventory->GetGunAmmount() <= 2;
    for (engine::GameObject* object : engine::GameObject::FindGameObjectsWithTag("PickUp")) consider(object);
    if (roomForGun) {
        for (GunDrop* drop : engine::FindObjectsOfType<GunDrop>())
            if (drop->startPickUpTimer.tempoRestante <= 0.0f) consider(&drop->gameObject());
        for (engine::GameObject* object : engine::GameObject::FindGameObjectsWithTag("Gun"))
            if (object->GetComponentInChildren<GunDrop>() || object->GetComponentInParent<GunDrop>())
                consider(object);
    }
    return best;
}

engine::GameObject* ScriptedPlayer::NearestDropSpot(const engine::Vector3& from, int money) const {
    // A supply drop in sight first; else a door it can pay for, which is how the drops
    // behind closed doors are reached.
    engine::GameObject* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (engine::GameObject* object : engine::GameObject::FindGameObjectsWithTag("BuySpot")) {
        if (!object->activeInHierarchy()) continue;
        const auto* spot = object->GetComponent<BuyingSpot>();
        // Only spots the bot can pay for now are candidates, so it does not walk to one and wait
        // there for money.
        if (!spot || spot->GetPrice() > money) continue;
        const bool drops = dynamic_cast<const BuyingDrops*>(spot) != nullptr;
        const bool door = dynamic_cast<const BuyingDoors*>(spot) != nullptr;
        if (!drops && !door) continue;
        const engine::Vector3 at = object->transform().position() + engine::Vector3(0.0f, 1.0f, 0.0f);
        // Doors skip the sight test, so one behind a wall or round a corner can still be chosen.
        if (drops && !CanSee(from, at, object)) continue;
        // Doors rank behind every visible drop.
        const float d = glm::length(object->transform().position() - from) + (door ? 1000.0f : 0.0f);
        // A drop 40 away scores 40 and a door 5 away scores 1005, so the drop wins; between two
        // doors the nearer one does.
        if (d < bestDistance) {
            best = object;
            bestDistance = d;
        }
    }
    return best;
}

// Counts every round the gun could still fire: 30 stored and 7 in the magazine give 37. A gun with
// a negative bullet type has no stored rounds and counts its magazine alone. A result of 0
// therefore means that reloading cannot help.
int ScriptedPlayer::Reserve(const PlayerInventory* inventory, const GunShooterData* gun) const {
    if (!inventory || !gun) return 0;
    const int type = gun->GetBulletTypeIndex();
    const int stored = type >= 0 ? inventory->GetAmmoAmount()[static_cast<std::size_t>(type)] : 0;
    return stored + std::max(0, gun->GetAmmoAmount());
}

int ScriptedPlayer::BestGunSlot(const PlayerInventory* inventory) const {
    if (!inventory) return -1;
    int best = -1;
    int bestRounds = 0;
    for (int i = 0; i < PlayerInventory::gunSlots; ++i) {
        const GunShooterData* gun = inventory->gunSlot[static_cast<std::size_t>(i)].Get();
        const int rounds = Reserve(inventory, gun);
        // The search starts from 0 rounds and needs strictly more, so an empty gun is never chosen
        // and the lower slot wins a tie. -1 means that no gun has anything to fire.
        if (gun && rounds > bestRounds) {
            best = i;
            bestRounds = rounds;
        }
    }
    return best;
}

void ScriptedPlayer::Aim(const engine::Vector3& point, float& yawError, float& pitchError, bool withError) {
    // Set before any early return, so a failed aim reports a target far off the view and
    // LateUpdate does not fire.
    yawError = pitchError = 180.0f;
    FirstPersonController* controller = GetComponent<FirstPersonController>();
    engine::Camera* camera = controller ? controller->playerCamera.Get() : nullptr;
    engine::TestInputBackend* backend = Backend();
    if (!controller || !camera || !backend) return;
    const engine::Transform& eye = camera->transform();
    // In the camera's own axes, the angles below are offsets from the current view, which is just
    // what the mouse has to make up.
    const engine::Vector3 local = eye.InverseTransformDirection(point - eye.position());
    // A point at the eye itself has no direction, so there is nothing to turn toward.
    if (glm::dot(local, local) < 1e-8f) return;
    // Forward is +z, right is +x; a positive yaw turns right and a positive tilt looks down.
    yawError = std::atan2(local.x, local.z) * RAD_TO_DEG;
    pitchError = std::atan2(local.y, std::sqrt(local.x * local.x + local.z * local.z)) * RAD_TO_DEG;
    if (withError) {
        // It believes the target is where its error puts it, and settles (and fires) there.
        yawError += aimYawError;
        pitchError += aimPitchError;
    }
    // Converts degrees into mouse pixels with the controller's own scale; the lower bound keeps a
    // sensitivity of 0 from causing a division by zero.
    const float degreesPerPixel = MOUSE_ACTION_SCALE * std::max(controller->mouseSensitivity, 1e-3f);
    float step = maxTurnPerFrame;
    // The tighter limit wins. At 240 degrees per second and 60 frames per second the rate allows 4
    // degrees a frame, so a 90 degree turn takes 23 frames. The errors handed back are those from
    // before this frame's turn.
    if (maxTurnRate > 0.0f) step = std::min(step, maxTurnRate * engine::Time::deltaTime());
    const float turn = std::clamp(yawError, -step, step);
    const float tilt = std::clamp(pitchError, -step, step);
    if (turn != 0.0f || tilt != 0.0f) backend->MoveMouse({turn / degreesPerPixel, tilt / degreesPerPixel});
}

void ScriptedPlayer::Fire(bool wanted, bool automatic) {
    engine::TestInputBackend* backend = Backend();
    if (!backend) return;
    // A semi-automatic gun needs a release between shots: press on one frame, let go on the next.
    const bool press = wanted && (automatic || !fireHeld);
    if (press && !fireHeld) {
        backend->PressMouseButton(engine::MouseButton::LEFT);
        // A held automatic counts as one pull and keeps one aim error for the whole burst, while a
        // semi-automatic gets a new error with each shot.
        ++triggerPulls;
        DrawAimError();
    } else if (!press && fireHeld) {
        backend->ReleaseMouseButton(engine::MouseButton::LEFT);
    }
    fireHeld = press;
}

// Movement keys act relative to the body, so the world direction is turned into the body's axes
// and scaled to length 1. Height is dropped, and a direction with almost no horizontal part gives
// no movement.
ScriptedPlayer::Movement ScriptedPlayer::Towards(const engine::Vector3& worldDirection) const {
    const engine::Vector3 local = transform().InverseTransformDirection(worldDirection);
    const float length = Flat(local);
    if (length < 1e-4f) return {};
    return {local.x / length, local.z / length};
}

ScriptedPlayer::Movement ScriptedPlayer::Evade(const engine::Vector3& threat) {
    const engine::Vector3 here = transform().position();
    engine::Vector3 away = here - threat;
    away.y = 0.0f;
    const float distance = Flat(away);
    // Standing right on the threat leaves no direction to normalize, and dividing would give NaN.
    if (distance > 1e-4f) away /= distance;
    // Circle round the threat, drifting back toward the middle of the level so walls and
    // corners do not pin it; close in, back off as well.
    const engine::Vector3 side = engine::Vector3(-away.z, 0.0f, away.x) * static_cast<float>(strafeSign);
    engine::Vector3 toHome = home - here;
    toHome.y = 0.0f;
    const float homeDistance = Flat(toHome);
    engine::Vector3 wish = side;
    // The push outward grows as the threat closes in: its weight is 0.3 at retreatDistance, 1.05
    // at half of it and 1.8 at contact, where it outweighs the sideways wish of 1.
    if (distance < retreatDistance)
        wish += away * (1.5f * (retreatDistance - distance) / retreatDistance + 0.3f);
    // The pull home is 0 up to 6 units away, 0.5 at 10 and full from 14 on.
    if (homeDistance > 6.0f) wish += toHome / homeDistance * std::min(1.0f, (homeDistance - 6.0f) / 8.0f);
    return Towards(wish);
}

void ScriptedPlayer::Move(Movement movement) {
    constexpr float deadZone = 0.38f;  // about 22 degrees: eight directions from four keys
    engine::InputSystem* input = engine::InputSystem::Instance();
    auto key = [input](char letter) {
        return input ? input->KeyForCharacter(letter) : engine::LetterKey(letter);
    };
    // All four keys are set on each call, so an empty movement releases them. A direction of 0.8
    // forward and 0.6 right holds both keys; 0.95 and 0.31 holds forward only.
    SetKey(key('w'), movement.forward > deadZone);
    SetKey(key('s'), movement.forward < -deadZone);
    SetKey(key('d'), movement.right > deadZone);
    SetKey(key('a'), movement.right < -deadZone);
}

// The steps share counters and depend on their order: last frame's taps are released before new
// ones are made, and the buying state is settled before looking and walking, which both read it.
void ScriptedPlayer::LateUpdate() {
    ++frames;
    engine::TestInputBackend* backend = Backend();
    if (!backend) return;
    if (DoOnPlayerLost::lost || !health || health->hp <= 0.0f) {
        // A dead player lets go of everything.
        Fire(false, false);
        Move({});
        SetKey(engine::Key::F, false);
        return;
    }
    if (reloadCooldown > 0) --reloadCooldown;
    if (switchCooldown > 0) --switchCooldown;
    if (buyCooldown > 0) --buyCooldown;
    // Reload and gun keys are tapped for a single frame. Releasing them here, before the presses
    // below, gives the game a fresh press each time.
    SetKey(engine::Key::R, false);
    for (engine::Key digit : {engine::Key::DIGIT1, engine::Key::DIGIT2, engine::Key::DIGIT3})
        SetKey(digit, false);

    const engine::Vector3 here = transform().position();
    FirstPersonController* controller = GetComponent<FirstPersonController>();
    engine::Camera* camera = controller ? controller->playerCamera.Get() : nullptr;
    const engine::Vector3 eye = camera ? camera->transform().position() : here;
    PlayerInventory* inventory = GetComponent<PlayerInventory>();
    GunShooterData* gun = inventory ? inventory->GetActiveGun() : nullptr;
    auto* shooter = dynamic_cast<GunShooter*>(gun);
    const int reserve = Reserve(inventory, gun);

    // Guns: hold the one with rounds to fire; reload an empty magazine.
    if (inventory && switchCooldown == 0 && reserve == 0) {
        // Reached only when the gun in hand has neither loaded nor stored rounds, so the bot does
        // not change guns merely because another holds more.
        const int slot = BestGunSlot(inventory);
        if (slot >= 0 && inventory->gunSlot[static_cast<std::size_t>(slot)].Get() != gun) {
            // Slot 0 is key 1, slot 1 is key 2 and so on, which relies on the digit keys having
            // consecutive values.
            SetKey(static_cast<engine::Key>(static_cast<int>(engine::Key::DIGIT1) + slot), true);
            // About a third of a second at 60 frames per second, in which no further switch is
            // attempted.
            switchCooldown = 20;
        }
    }
    // An empty magazine with a reserve above 0 means that the rounds are stored and a reload can
    // fetch them. The cooldown stops the key from being tapped again on every frame meanwhile.
    if (gun && gun->GetAmmoAmount() <= 0 && reserve > 0 && reloadCooldown == 0) {
        SetKey(engine::Key::R, true);
        reloadCooldown = 30;
    }

    float threatDistance = 0.0f;
    engine::Vector3 threat{0.0f, 0.0f, 0.0f};
    ZombieBehaviour* zombie = Perceive(here, threat, threatDistance);
    // A change of target, including to or from none, brings a new aim error; staying on the same
    // zombie keeps the old one.
    if (zombie != aimedAt) {
        aimedAt = zombie;
        DrawAimError();
    }

    // Buying: hold F while standing in a drop spot, with the money for it.
    Wallet* wallet = GetComponent<Wallet>();
    BuyingSpot* spot = wallet ? wallet->b.Get() : nullptr;
    const bool affordable = wallet && spot && wallet->GetMoney() >= spot->GetPrice();
    const bool wantsAmmo = !gun || reserve <= lowReserve;
    if (buyFrames > 0) {
        // The hold ends when its frames run out or when the spot is gone, whichever comes first.
        // Both count as an attempt and start the cooldown.
        if (--buyFrames == 0 || !spot) {
            buyFrames = 0;
            SetKey(engine::Key::F, false);
            ++buyAttempts;
            buyCooldown = 90;  // let the drop land and be picked up before buying again
        }
    } else if (wantsAmmo && affordable && buyCooldown == 0 &&
               (dynamic_cast<BuyingDrops*>(spot) || dynamic_cast<BuyingDoors*>(spot))) {
        // Set after the countdown branch, so the first frame of the hold is not counted until the
        // next pass.
        buyFrames = buyHoldFrames;
        SetKey(engine::Key::F, true);
    }

    // Targets and looking.
    bool firing = false;
    Movement movement{};
    engine::GameObject* pickup = nullptr;
    // With nothing to shoot, fetching rounds is all that helps, zombies or not.
    const bool helpless = !gun || reserve == 0;
    // A zombie keeps an armed bot from errands while it is within safeDistance. An unarmed one
    // goes regardless, as fighting is no option.
    const bool clear = !zombie || threatDistance > safeDistance || helpless;
    if (clear) pickup = NearestPickup(here, inventory);
    engine::GameObject* shop = nullptr;
    // A spot is looked for only when nothing lies nearer to hand: no pickup found, no purchase
    // under way, and rounds running low.
    if (!pickup && buyFrames == 0 && wantsAmmo && wallet && clear) {
        shop = NearestDropSpot(eye, wallet->GetMoney());
    }

    // A zombie takes the view over any errand, unless the bot cannot shoot and has somewhere to
    // go; then it looks where it walks.
    if (zombie && !(helpless && (pickup || shop))) {
        const engine::Vector3 chest = threat + engine::Vector3(0.0f, 1.2f, 0.0f);
        float yawError = 0.0f, pitchError = 0.0f;
        // The angles returned include the aim error, so the test below can pass while the view is
        // really off target. That is how an unskilled bot misses.
        Aim(chest, yawError, pitchError, true);
        // Within the zombie's outline as seen from here (a capsule about 0.7 wide, 1.8 tall).
        const float distance = std::max(glm::length(chest - eye), 0.5f);
        // At distance 10 the limits are about 1.7 and 4 degrees. At 50 they would be 0.34 and 0.8,
        // so the lower bounds of 0.6 and 1 apply. clamp needs its bounds in order, so fireAngle
        // must be at least about 0.67.
        const float width = std::clamp(std::atan(0.3f / distance) * RAD_TO_DEG, 0.6f, fireAngle);
        const float height = std::clamp(std::atan(0.7f / distance) * RAD_TO_DEG, 1.0f, fireAngle * 1.5f);
        const bool onTarget = std::abs(yawError) <= width && std::abs(pitchError) <= height;
        // The ray cast stands last, so it runs only when every cheaper condition already holds.
        firing = onTarget && gun && reserve > 0 && CanSee(eye, chest, &zombie->gameObject());
    } else if (pickup || shop) {
        engine::Vector3 at = (pickup ? pickup : shop)->transform().position();
        // Looking level toward the object keeps the view ahead instead of tipping down to the
        // floor as the bot comes near.
        at.y = eye.y;
        float yawError = 0.0f, pitchError = 0.0f;
        Aim(at, yawError, pitchError);
    }
    // Called on every living frame, also with false, because that is what releases the trigger
    // once the target is lost.
    Fire(firing, shooter ? shooter->GetIsAuto() : true);

    // The first branch that applies decides: finish a purchase, dodge a close zombie, fetch a
    // pickup, walk to a spot, circle a zombie, or go home.
    if (buyFrames > 0) {
        // Stay put inside the spot until the hold completes; only dodge a zombie at arm's length.
        movement = zombie && threatDistance < 2.0f ? Evade(threat) : Movement{};
    } else if ((pickup || shop) && zombie && threatDistance < 2.5f) {
        // The errand is not stored, so the next frame simply chooses one again once the zombie is
        // farther away.
        movement = Evade(threat);
    } else if (pickup) {
        movement = Towards(pickup->transform().position() - here);
    } else if (shop) {
        movement = Towards(shop->transform().position() - here);
    } else if (zombie) {
        movement = Evade(threat);
    } else {
        engine::Vector3 toHome = home - here;
        toHome.y = 0.0f;
        // Stopping within 2 units keeps the bot from stepping back and forth over the exact point.
        if (Flat(toHome) > 2.0f) movement = Towards(toHome);
    }

    // Change the circling direction now and then, and at once when a wall stops it.
    const bool moving = movement.forward != 0.0f || movement.right != 0.0f;
    const float moved = Flat(here - lastPosition);
    // Less than 0.01 units in a frame while walking is wanted counts as stuck; one frame of real
    // progress, or of standing still on purpose, starts the count again.
    stuckFrames = moving && moved < 0.01f ? stuckFrames + 1 : 0;
    lastPosition = here;
    if (stuckFrames > 10) {
        strafeSign = -strafeSign;
        strafeFrames = stuckFrames = 0;
    } else if (++strafeFrames >= strafeSwitchFrames) {
        strafeFrames = 0;
        // The frame count is added because a fixed clock would otherwise give the same seed, and
        // so the same decision, at every switch.
        engine::Random::InitState(engine::Clock::Millisecond() + frames);
        // Draws 1 and 2 turn the bot round and 0 does not, so it reverses two times in three and
        // its path is less regular.
        if (engine::Random::Range(0, 3) != 0) strafeSign = -strafeSign;
    }
    Move(movement);
}

// Only the tuning values are registered; held keys, counters, sightings and aim errors are the
// state of a running bot and stay out.
HORDA_REFLECT_COMPONENT(ScriptedPlayer, "ScriptedPlayer", engine::Component) {
    type.Field("maxTurnPerFrame", &ScriptedPlayer::maxTurnPerFrame);
    type.Field("fireAngle", &ScriptedPlayer::fireAngle);
    type.Field("engageDistance", &ScriptedPlayer::engageDistance);
    type.Field("retreatDistance", &ScriptedPlayer::retreatDistance);
    type.Field("safeDistance", &ScriptedPlayer::safeDistance);
    type.Field("lowReserve", &ScriptedPlayer::lowReserve);
    type.Field("buyHoldFrames", &ScriptedPlayer::buyHoldFrames);
    type.Field("strafeSwitchFrames", &ScriptedPlayer::strafeSwitchFrames);
    type.Field("reactionTime", &ScriptedPlayer::reactionTime);
    type.Field("aimErrorDegrees", &ScriptedPlayer::aimErrorDegrees);
    type.Field("maxTurnRate", &ScriptedPlayer::maxTurnRate);
}
