/*
 * Writes game values into the HUD's labels and gun slots when other code calls in. Nothing here
 * polls, so a display stays as it was until the next Refresh call. A label or image that isn't set
 * is skipped, and the rest still works.
 */
#include "game/ui/hud/GameUIManager.h"

#include "engine/core/Find.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Reflect.h"
#include "game/weapons/PlayerInventory.h"

GameUIManager* GameUIManager::Singleton() {
    // A search that finds nothing leaves Instance empty, so the next call searches again.
    if (!Instance) Instance = engine::FindObjectOfType<GameUIManager>();
    return Instance.Get();
}

void GameUIManager::Start() {
    // Only the ammunition is filled in here; money and round keep their text until their own
    // Refresh call.
    RefreshAmmo();
}

void GameUIManager::RefreshMoney(int money) {
    if (engine::Text* text = moneyText.Get()) text->text = std::to_string(money) + " $";
}

void GameUIManager::RefreshAmmo() {
    engine::Text* text = ammoText.Get();
    if (!text) return;
    PlayerInventory* inventory = PlayerInventory::Singleton();
    const GunShooterData* gun = inventory ? inventory->GetActiveGun() : nullptr;
    // A gun can only come from an existing inventory, so past this check inventory is used without
    // another test.
    if (!gun) {
        text->text = "0 / 0";
        return;
    }
    // With 3 ammo slots, types 0 to 2 read their reserve, while -1 or 3 shows 0.
    const int type = gun->GetBulletTypeIndex();
    // A gun whose data names no bullet draws on no reserve.
    const int reserve = type >= 0 && type < inventory->AmmoSlots() ? inventory->GetAmmoAmount()[type] : 0;
    text->text = std::to_string(gun->GetAmmoAmount()) + " / " + std::to_string(reserve);
}

void GameUIManager::RefreshRound(int round) {
    if (engine::Text* text = roundText.Get()) text->text = std::to_string(round);
}

void GameUIManager::RefreshInventory(int index, const std::string& img) {
    // With three slots, 0 to 2 pass; -1 and 3 are ignored.
    if (index < 0 || index >= static_cast<int>(inventorySlots.size())) return;
    engine::Image* slot = inventorySlots[static_cast<std::size_t>(index)].Get();
    if (img.empty()) {
        if (slot) slot->sprite = defaultInventoryIcon;
        return;
    }
    if (engine::GameObject* frame = inventorySelect.Get(); frame && slot) {
        engine::Transform& frameTransform = frame->transform();
        engine::Vector3 at = frameTransform.position();
        // Only x is taken from the slot, so the frame slides sideways and keeps its own height and
        // depth.
        at.x = slot->transform().position().x;
        frameTransform.SetPosition(at);
    }
    if (slot) slot->sprite = img;
}

// No separate flag is kept: whatever opens or closes the menu object changes the answer, and
// without a menu it is false.
bool GameUIManager::IsPaused() const {
    const engine::GameObject* menu = pauseMenu.Get();
    return menu && menu->activeSelf();
}

HORDA_REFLECT_COMPONENT(GameUIManager, "GameUIManager", engine::Component) {
    type.Field("ammoText", &GameUIManager::ammoText);
    type.Field("moneyText", &GameUIManager::moneyText);
    type.Field("roundText", &GameUIManager::roundText);
    type.Field("defaultInventoryIcon", &GameUIManager::defaultInventoryIcon);
    type.Field("inventorySlots", &GameUIManager::inventorySlots);
    type.Field("inventorySelect", &GameUIManager::inventorySelect);
    type.Field("pauseMenu", &GameUIManager::pauseMenu);
    type.Field("buyTipObj", &GameUIManager::buyTipObj);
    type.Field("pickUpTipObj", &GameUIManager::pickUpTipObj);
    type.Field("pickUpTipDistance", &GameUIManager::pickUpTipDistance);
    type.Method("RefreshMoney", &GameUIManager::RefreshMoney);
    type.Method("RefreshAmmo", &GameUIManager::RefreshAmmo);
    type.Method("RefreshRound", &GameUIManager::RefreshRound);
    type.Method("ChanageBuyTip", &GameUIManager::ChanageBuyTip);
    type.Method("BuyDone", &GameUIManager::BuyDone);
    type.Method("PickUpDone", &GameUIManager::PickUpDone);
    type.Method("BackToPlayingState", &GameUIManager::BackToPlayingState);
}
