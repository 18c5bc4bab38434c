#pragma once
// Shows the picture made for the device the game runs on (a touch hint on a phone, a key
// or mouse hint on a desktop) on the screen image of the same object.

#include <string>

#include "engine/core/Component.h"

class PlatformImageChanger : public engine::Component {
public:
    /// Picture on a phone.
    std::string androidSprite;
    /// Picture on a desktop; without one the phone picture is kept rather than a blank image.
    std::string PCSprite;

    void Awake() override;
};
