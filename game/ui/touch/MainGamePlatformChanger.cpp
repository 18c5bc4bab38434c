#include "game/ui/touch/MainGamePlatformChanger.h"

#include "engine/reflect/Reflect.h"
#include "engine/render/Camera.h"
#include "game/ui/touch/DestroyMenuOnPC.h"
#include "game/ui/touch/Platform.h"

void MainGamePlatformChanger::Awake() {
    phone = IsOnPhone();
    if (phone) return;
    if (engine::GameObject* controls = mobileUIControls.Get()) {
        DestroyMenuOnPC::Unregister(*controls);
        controls->SetActive(false);
    }
}

void MainGamePlatformChanger::Start() {
    // Before the first frame rather than at creation: by then every camera of the scene
    // being loaded has been enabled, whichever order the scene lists them in.
    if (phone) return;
    if (engine::Camera* camera = engine::Camera::Main()) camera->farClipPlane = farClippingPlanes;
}

HORDA_REFLECT_COMPONENT(MainGamePlatformChanger, "MainGamePlatformChanger", engine::Component) {
    type.Field("mobileUIControls", &MainGamePlatformChanger::mobileUIControls);
    type.Field("farClippingPlanes", &MainGamePlatformChanger::farClippingPlanes);
}
