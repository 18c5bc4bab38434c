#pragma once
// The round label: shows the current round when created, then each new round as soon as
// the round manager announces it, while enabled.

#include <string>

#include "engine/core/Ref.h"
#include "game/ui/hud/LabelInfoDisplayer.h"

class LevelManager;

class RoundDisplayer : public LabelInfoDisplayer<int> {
public:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    std::string DisplayString(int obj) override { return std::to_string(obj); }

private:
    LabelInfoDisplayer<int>* AsLabel() { return this; }
    void Subscribe();

    /// The round manager ChangeText was subscribed to, so it is removed from the same one.
    engine::Ref<LevelManager> subscribed;
};
