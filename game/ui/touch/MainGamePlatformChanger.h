#pragma once
// Fits the game screen to the device it runs on. On a phone nothing changes. On a desktop
// the on-screen touch controls go away (and leave the menu registry, so the pause's resume
// does not bring them back) and the main camera draws only out to `farClippingPlanes`.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class MainGamePlatformChanger : public engine::Component {
public:
    /// Root of the on-screen touch controls.
    engine::Ref<engine::GameObject> mobileUIControls;
    /// Far clipping distance of the main camera on a desktop, in scene units.
    float farClippingPlanes = 110.0f;

    void Awake() override;
    void Start() override;

    /// What was decided when the component was created.
    bool onPhone() const { return phone; }

private:
    bool phone = true;
};
