/*
 * Checks GunShooter from trigger to launch: cadence, semi-automatic fire, reloads, aim, delayed
 * launches and laser beams. Input goes through the scripted backend, the gun reacts when a frame
 * runs, and Watch() records what its events report. Player() must come before Gun(), since Gun()
 * puts the weapon into the inventory that Player() creates. Rounds move between the gun's magazine
 * and the inventory's reserve, which is indexed by ammunition type.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/ui/hud/GameUIManager.h"
#include "game/weapons/BulletBehaviour.h"
#include "game/weapons/LaserBullet.h"
#include "tests/game/weapons/FlightScene.h"

using engine::Vector3;

namespace {

// A power of two, so sums of frame times are exact and cooldowns that are whole multiples of a
// frame do not slip by one.
constexpr float DT = 1.0f / 64.0f;

class GunScene : public flighttest::FlightScene {
protected:
    /// Records the frame of every launch and the magazine count onShoot sees.
    void Watch(GunShooter& gun) {
        gun.onShoot.AddListener(this, [this, &gun] {
            launchFrames.push_back(static_cast<int>(engine::Time::frameCount()));
            seenAmmo.push_back(gun.ammoAmount);
        });
        gun.onReload.AddListener(this, [this] { ++reloads; });
    }
    std::vector<int> launchFrames;
    std::vector<int> seenAmmo;
    int reloads = 0;
};

// The period is the cooldown divided by the frame time, rounded up and at least 1. A cooldown of
// 0.05 s is 3.2 frames of 1/64 s, so 4; 0.0625 s is exactly 4; zero and negative cooldowns give 1.
struct CadenceCase {
    std::string asset;
    int period;  // frames from one launch to the next
};

class AutomaticCadence : public GunScene, public ::testing::WithParamInterface<CadenceCase> {};

TEST_P(AutomaticCadence, HeldFireLaunchesEveryMaxOneCeilCooldownOverFrameTimeFrames) {
    Player();
    auto& gun = Gun(GetParam().asset, 30);
    Watch(gun);
    Press();
    Frames(24, DT);
    ASSERT_GE(launchFrames.size(), 4u);
    for (std::size_t i = 1; i < launchFrames.size(); ++i)
        EXPECT_EQ(launchFrames[i] - launchFrames[i - 1], GetParam().period) << "launch " << i;
    // The first launch falls in the first frame. With a period of 4 the launches are in frames 1,
    // 5, 9, 13, 17 and 21, and (24 - 1) / 4 + 1 = 6. The 30 rounds cover even 24 launches, so no
    // reload interferes.
    EXPECT_EQ(static_cast<int>(launchFrames.size()), (24 - 1) / GetParam().period + 1);
}

INSTANTIATE_TEST_SUITE_P(
    Table, AutomaticCadence,
    ::testing::Values(CadenceCase{"data/gun_0.json", 1}, CadenceCase{"data/gun_neg1.json", 1},
                      CadenceCase{"data/gun_0_01.json", 1}, CadenceCase{"data/gun_0_015625.json", 1},
                      CadenceCase{"data/gun_0_05.json", 4}, CadenceCase{"data/gun_0_0625.json", 4}));

TEST_F(GunScene, SemiAutomaticFiresOncePerPressAndMissesAReleaseDuringThePause) {
    Player();
    auto& gun = Gun("data/gun_0.json", 30, false);
    Watch(gun);
    Press();
    Frames(10, DT);
    EXPECT_EQ(launchFrames.size(), 1u);
    // False while the button stays down after a shot. A frame that sees the release sets it again,
    // and that is what permits the next shot.
    EXPECT_FALSE(gun.GetLeftTrigger());
    Release();
    Frame(DT);
    EXPECT_TRUE(gun.GetLeftTrigger());
    Press();
    Frames(3, DT);
    EXPECT_EQ(launchFrames.size(), 2u);

    // Released while paused: the gun never sees it, so the next press does not fire.
    engine::Time::SetTimeScale(0.0f);
    Release();
    Frames(2, DT);
    engine::Time::SetTimeScale(1.0f);
    Press();
    Frames(3, DT);
    EXPECT_EQ(launchFrames.size(), 2u);
    Release();
    Frame(DT);
    Press();
    Frame(DT);
    EXPECT_EQ(launchFrames.size(), 3u);
}

TEST_F(GunScene, StoppedShootEveryIdleFrameAndStoppedShootBtOnTheRelease) {
    Player();
    auto& gun = Gun("data/gun_0.json", 30);
    int idle = 0;
    int released = 0;
    gun.onStoppedShoot.Add(this, [&idle] { ++idle; });
    gun.onStoppedShootBt.Add(this, [&released] { ++released; });
    Frames(3, DT);
    EXPECT_EQ(idle, 3);
    Press();
    Frames(2, DT);
    EXPECT_EQ(idle, 3);
    // The release frame raises both events: onStoppedShootBt once for the release, and
    // onStoppedShoot because the gun is idle again.
    Release();
    Frame(DT);
    EXPECT_EQ(released, 1);
    EXPECT_EQ(idle, 4);
}

// Capacity is 30, so a magazine of 10 with 60 in reserve takes 20 and leaves 30 and 40. With 35
// loaded the need is -5, which moves 5 rounds the other way and turns a reserve of 5 into 10.
struct ReloadCase {
    int magazine, reserve;
    int magazineAfter, reserveAfter;
    bool reloaded;
};

class ReloadArithmetic : public GunScene, public ::testing::WithParamInterface<ReloadCase> {};

TEST_P(ReloadArithmetic, ReloadControlMovesRoundsFromTheReserveOfTheGunsType) {
    const auto& c = GetParam();
    Player();
    auto& gun = Gun("data/gun_0.json", c.magazine);  // capacity 30, assault rounds
    Watch(gun);
    inventory->ammoAmount[0] = c.reserve;
    // A different ammunition type with a count of its own, to show that the reload leaves it
    // alone.
    inventory->ammoAmount[1] = 7;
    PressReload();
    Frame(DT);
    EXPECT_EQ(gun.GetAmmoAmount(), c.magazineAfter);
    EXPECT_EQ(inventory->GetAmmoAmount()[0], c.reserveAfter);
    EXPECT_EQ(inventory->GetAmmoAmount()[1], 7);
    EXPECT_EQ(reloads, c.reloaded ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Table, ReloadArithmetic,
                         ::testing::Values(ReloadCase{10, 60, 30, 40, true},
                                           // A small reserve goes in whole.
                                           ReloadCase{10, 5, 15, 0, true}, ReloadCase{0, 1, 1, 0, true},
                                           // Full magazine, or nothing to take: nothing happens.
                                           ReloadCase{30, 60, 30, 60, false}, ReloadCase{10, 0, 10, 0, false},
                                           // A reserve in debt is not taken from the magazine.
                                           ReloadCase{10, -3, 10, -3, false},
                                           // Above capacity: the surplus goes back to the reserve.
                                           ReloadCase{35, 5, 30, 10, true}));

TEST_F(GunScene, EmptyGunWithoutReserveIsSilentUntilAmmunitionArrives) {
    Player();
    auto& gun = Gun("data/gun_0.json", 0);
    Watch(gun);
    inventory->ammoAmount[0] = 0;
    int idle = 0;
    gun.onStoppedShoot.Add(this, [&idle] { ++idle; });
    Press();
    Frames(3, DT);
    EXPECT_TRUE(launchFrames.empty());
    // The timer is made by a launch, so an empty value confirms that no shot went out. Note that
    // this gun raises no onStoppedShoot either while the button is held.
    EXPECT_FALSE(gun.shotTimer.has_value());
    EXPECT_EQ(idle, 0);

    // An empty magazine with a reserve still fires this frame, then refills at once.
    inventory->GetAmmo(0, 2);
    Frame(DT);
    // The shot takes the magazine from 0 to -1 before onShoot is raised. The refill then ends at 2
    // and not at -1 + 2 = 1, so the missing round is not charged to the reserve.
    EXPECT_EQ(seenAmmo, std::vector<int>{-1});
    EXPECT_EQ(gun.GetAmmoAmount(), 2);
    EXPECT_EQ(inventory->GetAmmoAmount()[0], 0);
    EXPECT_EQ(reloads, 1);
}

TEST_F(GunScene, MagazineCountsDownAndRefillsWhenItRunsOut) {
    Player();
    auto& gun = Gun("data/gun_0.json", 2);
    Watch(gun);
    inventory->ammoAmount[0] = 40;
    Press();
    Frames(3, DT);
    // The second shot empties the magazine and the refill follows at once, taking 30 of the 40 in
    // reserve. The third shot therefore sees 29, without a frame lost to reloading.
    EXPECT_EQ(seenAmmo, (std::vector<int>{1, 0, 29}));
    EXPECT_EQ(inventory->GetAmmoAmount()[0], 10);
    EXPECT_EQ(reloads, 1);
}

// One shot turns 30 into 29 with 60 in reserve; the reload then moves a single round, giving 30
// and 59.
TEST_F(GunScene, HudAmmunitionFollowsShotsAndReloadsOfTheGunInHand) {
    Player();
    engine::GameObject& hudObject = runtime.CreateGameObject("Hud");
    auto& text = hudObject.AddComponent<engine::Text>();
    hudObject.AddComponent<GameUIManager>().ammoText = &text;
    Gun("data/gun_0.json", 30);
    Press();
    Frame(DT);
    EXPECT_EQ(text.text, "29 / 60");
    Release();
    PressReload();
    Frame(DT);
    EXPECT_EQ(text.text, "30 / 59");
}

struct AimCase {
    std::string tag;  // of the wall in front; empty for no wall
    bool towardHit;
};

class Aim : public GunScene, public ::testing::WithParamInterface<AimCase> {};

TEST_P(Aim, ShotHeadsFromTheMuzzleToWhatTheViewCentreHitsUnlessItIsThePlayerOrAGun) {
    Player();
    auto& gun = Gun("data/gun_0.json", 30);
    // Moved off the view axis so that aiming at the hit point and firing straight ahead give
    // different directions.
    gun.transform().SetPosition(Vector3(0.5f, -0.5f, 0.0f));
    if (!GetParam().tag.empty()) Target("Wall", Vector3(0, 0, 20.5f), 100.0f, 0, GetParam().tag);
    Press();
    Frame(DT);
    BulletBehaviour* shot = nullptr;
    for (const auto& o : runtime.Objects())
        if (auto* b = o->GetComponent<BulletBehaviour>()) shot = b;
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->startPosition, Vector3(0.5f, -0.5f, 0.0f));
    // The wall's near face is at 20.5 - 0.5 = 20, so the view ray hits (0, 0, 20). Subtracting the
    // muzzle at (0.5, -0.5, 0) gives (-0.5, 0.5, 20). When the hit is ignored or missing, the shot
    // goes along +Z.
    const Vector3 expected =
        GetParam().towardHit ? glm::normalize(Vector3(-0.5f, 0.5f, 20.0f)) : Vector3(0, 0, 1);
    EXPECT_NEAR(glm::distance(shot->startFoward, expected), 0.0f, 1e-4f);
    EXPECT_EQ(shot->GetDamage(), 10.0f);
}

INSTANTIATE_TEST_SUITE_P(Table, Aim,
                         ::testing::Values(AimCase{"Untagged", true}, AimCase{"Player", false},
                                           AimCase{"Gun", false}, AimCase{"", false}));

// onRequestShoot is raised when the shot is granted and onShoot when it leaves. Switching the gun
// off between the two discards the pending launch: 20 frames are about 0.31 s, well over the 0.1 s
// delay.
TEST_F(GunScene, DelayedLaunchIsDroppedWhenTheGunIsPutAway) {
    Player();
    auto& gun = Gun("data/gun_0_0625.json", 30);
    gun.shotDelay = 0.1f;
    Watch(gun);
    int requested = 0;
    gun.onRequestShoot.AddListener(this, [&requested] { ++requested; });
    Press();
    Frame(DT);
    EXPECT_EQ(requested, 1);
    EXPECT_TRUE(launchFrames.empty());
    gun.gameObject().SetActive(false);
    Frames(20, DT);
    EXPECT_TRUE(launchFrames.empty());
}

TEST_F(GunScene, DelayedLaunchFiresAfterTheDelayAndEveryGrantedFrameAddsOne) {
    Player();
    auto& gun = Gun("data/gun_0_0625.json", 30);
    // Two frames of delay against a cooldown of four. If only one shot could be queued, the next
    // would be granted after the first launch and its cooldown, too late to leave within the seven
    // frames run here.
    gun.shotDelay = 2.0f * DT;
    Watch(gun);
    Press();
    Frame(DT);
    EXPECT_TRUE(launchFrames.empty());
    Frames(6, DT);
    // Until the first launch makes the cooldown, each frame grants and queues another shot.
    EXPECT_GE(launchFrames.size(), 2u);
    EXPECT_TRUE(gun.shotTimer.has_value());
}

// Two frames of held fire give two beams, parented to the gun so that they follow it. The release
// removes both and returns one round per beam, raising the reserve of type 2 from 1 to 3.
TEST_F(GunScene, LaserBeamsHangOnTheGunAndEachReleaseGivesAWonderRoundBack) {
    Player();
    auto& gun = Gun("data/laser.json", 5);
    Press();
    Frames(2, DT);
    EXPECT_EQ(Count("Beam"), 2);
    for (const auto& o : runtime.Objects())
        if (auto* beam = o->GetComponent<LaserBullet>()) {
            EXPECT_EQ(beam->transform().parent(), &gun.transform());
            EXPECT_EQ(beam->damage, 7.0f);
        }
    EXPECT_EQ(inventory->GetAmmoAmount()[2], 1);
    Release();
    Frame(DT);
    EXPECT_EQ(inventory->GetAmmoAmount()[2], 3);
    EXPECT_EQ(Count("Beam"), 0);
}

}  // namespace
