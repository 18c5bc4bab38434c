#pragma once
// The in-game heads-up display: money, ammunition, round, the gun slots and the buy tip.
// Other components call it when something changes; its own per-frame step is the pause
// toggle, which keeps running while the time scale is 0.

#include <string>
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
    /// Shown while the player stands in a buying spot.
    engine::Ref<engine::GameObject> buyTipObj;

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
    /// Shows or hides the buy tip.
    void ChanageBuyTip(bool isActive);
    /// Leaves the paused state: camera look on, mouse locked, time scale 1.
    void BackToPlayingState();

    /// True while the pause menu is open.
    bool IsPaused() const;

private:
    void Pause();
    void Resume();
};
