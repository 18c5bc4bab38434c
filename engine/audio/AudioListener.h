#pragma once
// AudioListener: the ears of the scene, normally on the camera.

#include "engine/core/Component.h"

namespace engine {

/// Sounds are heard from this component's transform. With several enabled, the one
/// enabled last is used; with none, the ears sit at the world origin looking along +Z.
class AudioListener : public Component {
public:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
