#pragma once
// A label changed on demand: ChangeText(value) shows DisplayString(value), and nothing
// happens between calls. The label is the text component on the same object.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

template <class T>
class LabelInfoDisplayer : public engine::Component {
public:
    /// The label on the same object.
    engine::Ref<engine::Text> txt;

    void Awake() override { txt = GetComponent<engine::Text>(); }

    void ChangeText(T obj) {
        if (engine::Text* label = txt.Get()) label->text = DisplayString(obj);
    }

protected:
    /// The text for a value.
    virtual std::string DisplayString(T obj) = 0;
};
