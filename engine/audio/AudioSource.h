#pragma once
// AudioSource: a point in the scene that plays clips, its main clip and any number of
// overlapping one-shots, positioned by its transform.

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {

class AudioWorld;

/// Plays through the runtime's AudioWorld. Its voices stop when it is disabled or removed.
/// Playback follows unscaled frame time, so pausing the game does not pause sounds, and
/// headless runs with a fixed frame time see the same isPlaying() on every machine.
class AudioSource : public Component {
public:
    void OnEnable() override;
    void OnDisable() override;

    /// Clip played by Play(); null plays nothing.
    std::shared_ptr<AudioClip> clip;
    /// Gain of this source, 0 to 1, times the effects and master volumes.
    float volume = 1.0f;
    /// Playback speed factor; also shifts the pitch. 0 holds the sound where it is.
    float pitch = 1.0f;
    /// Whether Play() repeats the clip until Stop(); one-shots never loop.
    bool loop = false;
    /// 0 plays flat (no panning, no distance fade); 1 places the sound at the transform.
    float spatialBlend = 0.0f;
    /// Distance, in scene units, inside which a spatial sound is at full volume.
    float minDistance = 1.0f;
    /// Distance beyond which a spatial sound gets no quieter.
    float maxDistance = 500.0f;
    /// Plays `clip` each time the component is enabled (its fields are set by then when it
    /// comes from scene data).
    bool playOnAwake = true;

    /// Starts `clip` from the beginning, replacing the main clip if it was playing.
    /// One-shots already sounding go on.
    void Play();
    /// Silences the main clip and every one-shot of this source.
    void Stop();
    /// Plays `oneShotClip` once at `volumeScale` times `volume`, over whatever is playing.
    void PlayOneShot(const std::shared_ptr<AudioClip>& oneShotClip, float volumeScale = 1.0f);
    /// True while the main clip or any one-shot of this source is still sounding.
    bool isPlaying() const;
    /// Number of this source's voices now sounding (main clip plus one-shots).
    int voiceCount() const;

    /// Distance gain for a fully spatial sound: 1 inside `minDist`, then minDist / distance,
    /// held from `maxDist` on (the inverse-distance law clamped at both ends).
    static float Attenuation(float distance, float minDist, float maxDist);

private:
    AudioWorld* World(bool create) const;
};

}  // namespace engine
