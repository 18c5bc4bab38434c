#include "game/economy/GetMoneyOnDestroy.h"

#include "engine/core/Find.h"
#include "engine/reflect/Reflect.h"

void GetMoneyOnDestroy::Awake() {
    destructableObject = GetComponent<DestructableObject>();
}

void GetMoneyOnDestroy::OnEnable() {
    if (destructableObject) destructableObject->onGotDestroyed.Add(this, &GetMoneyOnDestroy::DoOnDestroyed);
}

void GetMoneyOnDestroy::OnDisable() {
    if (destructableObject)
        destructableObject->onGotDestroyed.Remove(this, &GetMoneyOnDestroy::DoOnDestroyed);
}

void GetMoneyOnDestroy::DoOnDestroyed() {
    onSentMoney.Invoke(money);
    onGotDestroyed.Invoke();
    // Removal waits for the end of the frame, so a second killing hit this frame pays again.
    engine::Destroy(gameObject());
}

HORDA_REFLECT_COMPONENT(GetMoneyOnDestroy, "GetMoneyOnDestroy", engine::Component) {
    type.Field("money", &GetMoneyOnDestroy::money);
}
