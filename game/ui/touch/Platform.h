#pragma once
// Which kind of device the game is being played on. The same build runs on phones and
// desktops, so presentation that differs between them (touch controls, pictures, phone-only
// menus, view distance) asks here instead of being fixed at compile time.

enum class PLATFORM { PHONE, PC };

/// PHONE when the input layer is in phone mode (the mouse acting as a finger) or a real
/// touchscreen has reported a touch in this run; PC otherwise, and without a runtime.
/// The first call starts watching the touchscreen, so a touch seen on one screen (the menu)
/// still counts on the screens loaded after it. Callers decide once, when they are created:
/// the presentation does not flip under the player's fingers mid-game.
PLATFORM PlatformKind();

inline bool IsOnPhone() {
    return PlatformKind() == PLATFORM::PHONE;
}
