#pragma once
// A component that records its lifecycle calls, so lifecycle tests compare two lists.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace horda::test {

/// Shared journal of "<name>.<Hook>" lines, in call order.
using Journal = std::vector<std::string>;

class Probe : public engine::Component {
public:
    /// `order` is the execution order, fixed for the probe's life as a type's would be.
    explicit Probe(Journal& journal, std::string label = {}, int order = 0)
        : order(order), journal(journal), label(std::move(label)) {}

    /// Optional extra behaviour run inside a hook, after it is journaled.
    std::function<void(Probe&)> onAwake, onEnable, onStart, onUpdate, onFixedUpdate, onLateUpdate, onDisable,
        onDestroy;
    const int order;

    int ExecutionOrder() const override { return order; }
    void Awake() override { Note("Awake", onAwake); }
    void OnEnable() override { Note("OnEnable", onEnable); }
    void Start() override { Note("Start", onStart); }
    void FixedUpdate() override { Note("FixedUpdate", onFixedUpdate); }
    void Update() override { Note("Update", onUpdate); }
    void LateUpdate() override { Note("LateUpdate", onLateUpdate); }
    void OnDisable() override { Note("OnDisable", onDisable); }
    void OnDestroy() override { Note("OnDestroy", onDestroy); }

    const std::string& Label() const { return label.empty() ? GetName() : label; }

private:
    void Note(const char* hook, const std::function<void(Probe&)>& extra) {
        journal.push_back(Label() + "." + hook);
        if (extra) extra(*this);
    }
    Journal& journal;
    std::string label;
};

/// Lines of `journal` that end with one of the given hooks (to ignore per-frame noise).
inline Journal Only(const Journal& journal, std::initializer_list<const char*> hooks) {
    Journal out;
    for (const auto& line : journal)
        for (const char* h : hooks) {
            const std::string suffix = std::string(".") + h;
            if (line.size() >= suffix.size() &&
                line.compare(line.size() - suffix.size(), suffix.size(), suffix) == 0) {
                out.push_back(line);
                break;
            }
        }
    return out;
}

}  // namespace horda::test
