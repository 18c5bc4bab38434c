#pragma once
// A label that shows a value polled every frame. The label is the text component on the
// same object, taken when the displayer is created.

#include <optional>
#include <string>
#include <type_traits>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

template <class T>
class TextDisplayer : public engine::Component {
public:
    /// The label on the same object.
    engine::Ref<engine::Text> txt;

    void Awake() override { txt = GetComponent<engine::Text>(); }

    /// Writes the text form of Obj() into the label.
    void Update() override {
        engine::Text* label = txt.Get();
        if (!label) return;
        std::string shown = TextOf(Obj());
        // Most frames show the same value; only a change touches the label.
        if (label->text != shown) label->text = std::move(shown);
    }

protected:
    /// The value to show this frame.
    virtual T Obj() = 0;

private:
    template <class V>
    static std::string TextOf(const V& value) {
        if constexpr (std::is_same_v<V, std::string>)
            return value;
        else if constexpr (std::is_same_v<V, bool>)
            return value ? "True" : "False";
        else if constexpr (std::is_integral_v<V>)
            return std::to_string(value);
        else if constexpr (std::is_pointer_v<V>)
            return value ? TextOf(*value) : std::string();
        else
            return std::to_string(value);
    }
    template <class V>
    static std::string TextOf(const std::optional<V>& value) {
        return value ? TextOf(*value) : std::string();
    }
};
