#pragma once
// Listens to the player's health; the defeat itself is the defeat handler's job.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/DestructableObject.h"

class PlayerEventHandler : public engine::Component {
public:
    engine::Ref<DestructableObject> des;

    void Awake() override { des = GetComponent<DestructableObject>(); }
    void OnEnable() override {
        if (des) des->onGotDestroyed.Add(this, &PlayerEventHandler::GetDestroyed);
    }
    void OnDisable() override {
        if (des) des->onGotDestroyed.Remove(this, &PlayerEventHandler::GetDestroyed);
    }
    void GetDestroyed() {}
};
