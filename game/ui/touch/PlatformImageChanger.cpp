/*
 * Sets the image's sprite once, in Awake, so a later change in the platform answer is not
 * followed.
 */
#include "game/ui/touch/PlatformImageChanger.h"

#include "engine/reflect/Reflect.h"
#include "engine/ui/Image.h"
#include "game/ui/touch/Platform.h"

void PlatformImageChanger::Awake() {
    engine::Image* image = GetComponent<engine::Image>();
    if (!image) return;
    // A phone takes androidSprite even when it is empty.
    const bool usePC = !IsOnPhone() && !PCSprite.empty();
    image->sprite = usePC ? PCSprite : androidSprite;
}

HORDA_REFLECT_COMPONENT(PlatformImageChanger, "PlatformImageChanger", engine::Component) {
    type.Field("androidSprite", &PlatformImageChanger::androidSprite);
    type.Field("PCSprite", &PlatformImageChanger::PCSprite);
}
