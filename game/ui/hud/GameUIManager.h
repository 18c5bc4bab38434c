#pragma once
// The in-game heads-up display: money, ammunition, round, the gun slots and the first-time
// tips for buying and picking up guns. Other components call it when something changes; its
// own per-frame step is the pause toggle, which keeps running while the time scale is 0.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class GameUIManager : public engine::Component {
public:
    /// Cached instance for Singleton.
    static inline engine::Ref<GameUIManager> Instance;
    /// The cached instance, or the first active GameUIManager of the scene (then cached); null when none.
    static GameUIManager* Singleton();

    /// Ammunition of the active gun: loaded " / " reserve.
    engine::Ref<engine::Text> ammoText;
    /// The wallet's money, followed by " $".
    engine::Ref<engine::Text> moneyText;
    /// The current round number.
    engine::Ref<engine::Text> roundText;
    /// Picture resource shown in an empty gun slot.
    std::string defaultInventoryIcon;
    /// One image per gun slot, left to right.
    std::vector<engine::Ref<engine::Image>> inventorySlots;
    /// The selection frame drawn over the selected slot.
    engine::Ref<engine::GameObject> inventorySelect;
    /// The pause menu; its active state is the paused state.
    engine::Ref<engine::GameObject> pauseMenu;
    /// Shown while the player stands in a buying spot, until the run's first buy; its text
    /// names the buy control of the device in use.
    engine::Ref<engine::GameObject> buyTipObj;
    /// Shown while a gun lies on the ground near the player, until the run's first pickup.
    engine::Ref<engine::GameObject> pickUpTipObj;
    /// How near a gun on the ground must be for the pickup tip, scene units.
    float pickUpTipDistance = 4.0f;

    void Start() override;
    /// The pause toggle.
    void Update() override;

    /// moneyText = money followed by " $".
    void RefreshMoney(int money);
    /// ammoText = the active gun's loaded rounds " / " the reserve of its bullet type, or "0 / 0".
    void RefreshAmmo();
    /// roundText = round.
    void RefreshRound(int round);
    /// An empty img resets slot index to the default icon and leaves the frame in place;
    /// otherwise the frame moves over slot index and the slot shows img.
    void RefreshInventory(int index, const std::string& img);
    /// Shows or hides the buy tip; once the run's first buy is done it stays hidden.
    void ChanageBuyTip(bool isActive);
    /// The player has bought something: the buy tip is not needed any more in this run.
    void BuyDone();
    /// A gun lying at `at` is on the ground this frame; the pickup tip shows while one is near.
    void GunDropAt(const engine::Vector3& at);
    /// The player has picked a gun up from the ground: the pickup tip is not needed any more.
    void PickUpDone();
    /// Shows the pickup tip when a gun on the ground was near in this frame's updates.
    void LateUpdate() override;
    /// Leaves the paused state: camera look on, mouse locked, time scale 1.
    void BackToPlayingState();

    /// True while the pause menu is open.
    bool IsPaused() const;

private:
    void Pause();
    void Resume();
    /// Sets the tip's text, when it has one, and its active state.
    static void ShowTip(engine::GameObject* tip, bool visible, std::string_view text);

    bool bought = false;
    bool pickedUp = false;
    bool gunDropNear = false;
};
