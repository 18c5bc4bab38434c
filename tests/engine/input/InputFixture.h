#pragma once
// A runtime with the input system on the scripted backend, plus helpers to build small
// action assets and record phase notifications.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/InputSystem.h"
#include "engine/input/TestInputBackend.h"

namespace inputtest {

/// One action record as JSON.
inline std::string Action(const std::string& name, const std::string& type, const std::string& controlType,
                          const std::string& processors = "", const std::string& interactions = "",
                          bool initialStateCheck = false) {
    return R"({"name":")" + name + R"(","type":")" + type + R"(","expectedControlType":")" + controlType +
           R"(","processors":")" + processors + R"(","interactions":")" + interactions +
           R"(","initialStateCheck":)" + (initialStateCheck ? "true" : "false") + "}";
}

/// One binding record as JSON.
inline std::string Binding(const std::string& action, const std::string& path,
                           const std::string& processors = "", const std::string& name = "",
                           bool composite = false, bool part = false) {
    return R"({"name":")" + name + R"(","path":")" + path + R"(","processors":")" + processors +
           R"(","groups":"","action":")" + action + R"(","isComposite":)" + (composite ? "true" : "false") +
           R"(,"isPartOfComposite":)" + (part ? "true" : "false") + "}";
}

/// An asset with one map "Map" holding the given action and binding records.
inline std::string Asset(const std::vector<std::string>& actions, const std::vector<std::string>& bindings) {
    auto join = [](const std::vector<std::string>& items) {
        std::string out;
        for (const auto& item : items) out += (out.empty() ? "" : ",") + item;
        return out;
    };
    return R"({"name":"Test","maps":[{"name":"Map","actions":[)" + join(actions) + R"(],"bindings":[)" +
           join(bindings) + R"(]}],"controlSchemes":[]})";
}

/// Records "started", "performed" and "canceled" of one action, in order.
struct PhaseLog {
    std::vector<std::string> phases;

    void Watch(engine::InputAction& action) {
        action.started.Add(
            this, [this](const engine::InputAction::CallbackContext&) { phases.push_back("started"); });
        action.performed.Add(
            this, [this](const engine::InputAction::CallbackContext&) { phases.push_back("performed"); });
        action.canceled.Add(
            this, [this](const engine::InputAction::CallbackContext&) { phases.push_back("canceled"); });
    }
    /// The phases since the last call.
    std::vector<std::string> Take() { return std::exchange(phases, {}); }
};

class InputFixture : public ::testing::Test {
protected:
    engine::Runtime runtime;
    engine::InputSystem& input = runtime.GetOrAddSubsystem<engine::InputSystem>();
    engine::TestInputBackend& backend = input.UseTestBackend();

    /// Parses `json` (failing the test when it does not parse) and enables it.
    std::unique_ptr<engine::InputActionAsset> Load(const std::string& json) {
        auto asset = engine::InputActionAsset::FromJson(json);
        EXPECT_TRUE(asset) << asset.ErrorText();
        if (!asset) return nullptr;
        auto owned = std::move(asset).Value();
        owned->Enable();
        return owned;
    }
};

}  // namespace inputtest
