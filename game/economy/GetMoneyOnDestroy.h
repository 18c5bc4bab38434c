#pragma once
// Announces an enemy's reward and kill to the whole game, then removes the enemy.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/core/DestructableObject.h"

class GetMoneyOnDestroy : public engine::Component {
public:
    /// A callback taking the money one destruction pays.
    using SendMoneyEventHandler = engine::Event<int>;

    int money = 10;
    engine::Ref<DestructableObject> destructableObject;
    /// Class-wide: raised with the instance's money for any instance's destruction.
    static inline SendMoneyEventHandler onSentMoney;
    /// Class-wide: raised after onSentMoney.
    static inline engine::Event<> onGotDestroyed;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    DestructableObject* GetDestructableObject() const { return destructableObject.Get(); }
    void DoOnDestroyed();
};
