/*
 * Keeps the run's money: kill rewards arrive through a class-wide event, and the held buy input
 * spends money at the spot in b. OnTriggerStay sets b, OnTriggerExit clears it, and Update and Buy
 * read it. Both event subscriptions are dropped again in OnDisable.
 */
#include "game/economy/Wallet.h"

#include "engine/physics/Collider.h"
#include "engine/reflect/Reflect.h"
#include "game/audio/SoundManager.h"
#include "game/economy/GetMoneyOnDestroy.h"
#include "game/player/InputManager.h"
#include "game/ui/hud/GameUIManager.h"

namespace {

constexpr const char* BUY_SPOT_TAG = "BuySpot";

void ShowBuyTip(bool visible) {
    if (GameUIManager* ui = GameUIManager::Singleton()) ui->ChanageBuyTip(visible);
}

}  // namespace

void Wallet::Start() {
    if (GameUIManager* ui = GameUIManager::Singleton()) ui->RefreshMoney(money);
    // A scene activates its roots one by one; the input manager's may have come after ours.
    SubscribeBuy();
}

void Wallet::SubscribeBuy() {
    // OnEnable and Start both come here; the second call must not add Buy again, or one hold could
    // buy twice.
    if (subscribedInput) return;
    if (InputManager* input = InputManager::Singleton()) {
        input->onHeldBuy.Add(this, &Wallet::Buy);
        subscribedInput = input;
    }
}

void Wallet::OnEnable() {
    SubscribeBuy();
    // GetMoney is overloaded, so the cast picks the version that adds an amount; the Remove in
    // OnDisable names the same one.
    GetMoneyOnDestroy::onSentMoney.Add(this, static_cast<void (Wallet::*)(int)>(&Wallet::GetMoney));
}

void Wallet::OnDisable() {
    if (InputManager* input = subscribedInput.Get()) input->onHeldBuy.Remove(this, &Wallet::Buy);
    subscribedInput = nullptr;
    GetMoneyOnDestroy::onSentMoney.Remove(this, static_cast<void (Wallet::*)(int)>(&Wallet::GetMoney));
}

void Wallet::Update() {
    if (!b) ShowBuyTip(false);
}

void Wallet::OnTriggerStay(engine::Collider& other) {
    if (!other.gameObject().CompareTag(BUY_SPOT_TAG)) return;
    ShowBuyTip(true);
    b = other.gameObject().GetComponent<BuyingSpot>();
}

void Wallet::OnTriggerExit(engine::Collider& other) {
    if (other.gameObject().CompareTag(BUY_SPOT_TAG)) b = nullptr;
}

void Wallet::GetMoney(int amount) {
    money += amount;
    if (GameUIManager* ui = GameUIManager::Singleton()) ui->RefreshMoney(money);
}

void Wallet::Buy() {
    BuyingSpot* spot = b.Get();
    if (!spot) return;
    // Exactly enough is enough: 100 buys at a price of 100 and leaves 0. The price is taken before
    // spot->Buy runs, so the purchase already sees the reduced purse.
    if (money < spot->GetPrice()) return;
    money -= spot->GetPrice();
    if (GameUIManager* ui = GameUIManager::Singleton()) {
        ui->RefreshMoney(money);
        ui->BuyDone();
    }
    spot->Buy();
    SoundManager::PlaySound("cashRegister");
}

HORDA_REFLECT_COMPONENT(Wallet, "Wallet", engine::Component) {
    type.Field("money", &Wallet::money);
    type.Method("GetMoney", static_cast<void (Wallet::*)(int)>(&Wallet::GetMoney));
    type.Method("Buy", &Wallet::Buy);
}
