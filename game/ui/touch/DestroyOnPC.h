#pragma once
// Phone-only interface pieces: on a desktop the object is taken away as soon as it is
// created; on a phone it stays.

#include "engine/core/Component.h"

class DestroyOnPC : public engine::Component {
public:
    void Awake() override;

protected:
    /// Hides the object at once (so it never shows for a frame) and removes it at the end
    /// of the frame.
    void RemoveObject();
};
