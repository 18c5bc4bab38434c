/*
 * Turns play and stop requests into voices held by the runtime's AudioWorld. The component keeps
 * no playback state of its own: it asks the world what is sounding, and the world reads volume,
 * pitch, loop and the distance fields back each frame, so changing them alters a voice already
 * playing.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioClipCodec.h"
#include "engine/audio/AudioWorld.h"
#include "engine/reflect/Reflect.h"

namespace engine {

// With create false a missing world stays missing, so stopping or counting voices does not bring
// up the audio service.
AudioWorld* AudioSource::World(bool create) const {
    Runtime* runtime = Runtime::Find();
    if (!runtime) return nullptr;
    return create ? &runtime->GetOrAddSubsystem<AudioWorld>() : runtime->GetSubsystem<AudioWorld>();
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::Play() {
    // A disabled source is silent; it would be stopped again by the next enable anyway.
    if (!clip || !IsActiveAndEnabled()) return;
    if (AudioWorld* world = World(true)) world->PlayVoice(*this, clip, 1.0f, false);
}

void AudioSource::Stop() {
    if (AudioWorld* world = World(false)) world->StopVoices(*this, false);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShotClip, float volumeScale) {
    if (!oneShotClip || !IsActiveAndEnabled()) return;
    if (AudioWorld* world = World(true)) world->PlayVoice(*this, oneShotClip, volumeScale, true);
}

bool AudioSource::isPlaying() const {
    return voiceCount() > 0;
}

int AudioSource::voiceCount() const {
    const AudioWorld* world = World(false);
    return world ? world->VoiceCount(*this) : 0;
}

float AudioSource::Attenuation(float distance, float minDist, float maxDist) {
    // A minDist of 0 would otherwise divide zero by zero at distance 0.
    if (minDist <= 0.0f) return 1.0f;
    // std::clamp needs ordered bounds, so a smaller maxDist is raised to minDist. With bounds 2
    // and 10, distance 4 gives 0.5 and distance 50 gives 0.2.
    const float far = std::max(minDist, maxDist);
    const float d = std::clamp(distance, minDist, far);
    return minDist / d;
}

}  // namespace engine

HORDA_REFLECT_COMPONENT(engine::AudioSource, "AudioSource", engine::Component) {
    type.Field("clip", &engine::AudioSource::clip);
    type.Field("volume", &engine::AudioSource::volume);
    type.Field("pitch", &engine::AudioSource::pitch);
    type.Field("loop", &engine::AudioSource::loop);
    type.Field("spatialBlend", &engine::AudioSource::spatialBlend);
    type.Field("minDistance", &engine::AudioSource::minDistance);
    type.Field("maxDistance", &engine::AudioSource::maxDistance);
    type.Field("playOnAwake", &engine::AudioSource::playOnAwake);
    type.Method("Play", &engine::AudioSource::Play);
    type.Method("Stop", &engine::AudioSource::Stop);
}
