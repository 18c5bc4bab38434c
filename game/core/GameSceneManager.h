#pragma once
// Scene changes and quitting for buttons: "Jogar", "Menu", "Jogar de novo", "Sair".

#include "engine/core/Component.h"

class GameSceneManager : public engine::Component {
public:
    /// Replaces the current scene with the one of build index `index` at the end of the
    /// frame. The game clock runs again in the new scene.
    void LoadScene(int index);
    /// Quits the application at the end of the frame.
    void Quit();
};
