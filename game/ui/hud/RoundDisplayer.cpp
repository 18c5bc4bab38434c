/*
 * Keeps a label showing the current round by listening to the round manager's change event. The
 * subscribed reference serves both as the sign that the subscription exists and as the object to
 * remove it from.
 */
#include "game/ui/hud/RoundDisplayer.h"

#include "engine/reflect/Reflect.h"
#include "game/core/LevelManager.h"

void RoundDisplayer::Awake() {
    LabelInfoDisplayer<int>::Awake();
    if (LevelManager* rounds = LevelManager::Singleton()) ChangeText(rounds->GetRound());
}

void RoundDisplayer::Start() {
    // A scene activates its roots one by one; the round manager's may have come after ours.
    if (subscribed) return;
    Subscribe();
    // The event reports changes only, so a late subscription has to read the present round itself.
    if (LevelManager* rounds = subscribed.Get()) ChangeText(rounds->GetRound());
}

void RoundDisplayer::OnEnable() {
    Subscribe();
}

void RoundDisplayer::Subscribe() {
    if (subscribed) return;
    LevelManager* rounds = LevelManager::Singleton();
    if (!rounds) return;
    rounds->onChangedRound.Add(AsLabel(), &LabelInfoDisplayer<int>::ChangeText);
    subscribed = rounds;
}

void RoundDisplayer::OnDisable() {
    if (LevelManager* rounds = subscribed.Get())
        rounds->onChangedRound.Remove(AsLabel(), &LabelInfoDisplayer<int>::ChangeText);
    // Clearing this lets the next OnEnable subscribe again.
    subscribed = nullptr;
}

HORDA_REFLECT_COMPONENT(RoundDisplayer, "RoundDisplayer", engine::Component) {
    type.Method("ChangeText", &RoundDisplayer::ChangeText);
}
