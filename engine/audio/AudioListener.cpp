/*
 * Keeps the component in the AudioWorld's listener list while it is enabled; enabling creates that
 * service if needed, while disabling only looks for an existing one.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioWorld.h"
#include "engine/reflect/Reflect.h"

namespace engine {

void AudioListener::OnEnable() {
    if (Runtime* runtime = Runtime::Find()) runtime->GetOrAddSubsystem<AudioWorld>().AddListener(*this);
}

void AudioListener::OnDisable() {
    if (Runtime* runtime = Runtime::Find())
        if (auto* world = runtime->GetSubsystem<AudioWorld>()) world->RemoveListener(*this);
}

}  // namespace engine

HORDA_REFLECT_COMPONENT(engine::AudioListener, "AudioListener", engine::Component) {}
