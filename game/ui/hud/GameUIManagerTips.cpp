// The first-time tips: how to buy at a buying spot and how to take a gun from the ground,
// each worded for the device the player is using and dropped once the player has done it.

#include <glm/geometric.hpp>

#include "engine/input/InputSystem.h"
#include "engine/ui/Text.h"
#include "game/player/FirstPersonController.h"
#include "game/ui/hud/GameUIManager.h"
#include "game/ui/touch/Platform.h"
#include "game/weapons/PlayerInventory.h"

namespace {

enum class TIPDEVICE { KEYBOARD, GAMEPAD, TOUCH };

TIPDEVICE DeviceInUse() {
    if (IsOnPhone()) return TIPDEVICE::TOUCH;
    if (const engine::InputSystem* input = engine::InputSystem::Instance())
        for (const auto& device : input->devices())
            if (device->kind() == engine::DeviceKind::GAMEPAD && !device->isVirtual())
                return TIPDEVICE::GAMEPAD;
    return TIPDEVICE::KEYBOARD;
}

// The Buy and Drop bindings of the action map: F and G, the east and north face buttons,
// and the on-screen buttons of the phone layout.
const char* BuyText(TIPDEVICE device) {
    switch (device) {
        case TIPDEVICE::GAMEPAD:
            return "Segure B para comprar";
        case TIPDEVICE::TOUCH:
            return "Segure o botão Comprar";
        case TIPDEVICE::KEYBOARD:
            break;
    }
    return "Segure F para comprar";
}

const char* HandsFullText(TIPDEVICE device) {
    switch (device) {
        case TIPDEVICE::GAMEPAD:
            return "Mãos cheias: largue uma arma com Y";
        case TIPDEVICE::TOUCH:
            return "Mãos cheias: largue uma arma com Largar";
        case TIPDEVICE::KEYBOARD:
            break;
    }
    return "Mãos cheias: largue uma arma com G";
}

// Guns on the ground are taken by walking into them, whatever the device.
constexpr const char* PICK_UP_TEXT = "Ande até a arma para pegá-la";

}  // namespace

void GameUIManager::ShowTip(engine::GameObject* tip, bool visible, std::string_view text) {
    if (!tip) return;
    // Called every frame while a tip shows: the label is written only when its words change.
    if (visible) {
        engine::Text* label = tip->GetComponent<engine::Text>();
        if (label && label->text != text) label->text = text;
    }
    tip->SetActive(visible);
}

void GameUIManager::ChanageBuyTip(bool isActive) {
    const bool visible = isActive && !bought;
    ShowTip(buyTipObj.Get(), visible, visible ? BuyText(DeviceInUse()) : "");
}

void GameUIManager::BuyDone() {
    bought = true;
    ChanageBuyTip(false);
}

void GameUIManager::GunDropAt(const engine::Vector3& at) {
    if (pickedUp || gunDropNear) return;
    const FirstPersonController* player = FirstPersonController::Singleton();
    gunDropNear = player && glm::distance(player->transform().position(), at) <= pickUpTipDistance;
}

void GameUIManager::PickUpDone() {
    pickedUp = true;
    gunDropNear = false;
    ShowTip(pickUpTipObj.Get(), false, "");
}

void GameUIManager::LateUpdate() {
    engine::GameObject* tip = pickUpTipObj.Get();
    if (!tip) return;
    const bool visible = gunDropNear && !pickedUp && !IsPaused();
    gunDropNear = false;
    if (!visible) {
        if (tip->activeSelf()) tip->SetActive(false);
        return;
    }
    const PlayerInventory* inventory = PlayerInventory::Singleton();
    // A full inventory refuses the gun: the tip says how to make room instead.
    const bool handsFull = inventory && inventory->gunAmmount > 2;
    ShowTip(tip, true, handsFull ? HandsFullText(DeviceInUse()) : PICK_UP_TEXT);
}
