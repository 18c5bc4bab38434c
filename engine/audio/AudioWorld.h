#pragma once
// AudioWorld: the audio service. Owns the output device, the voices every AudioSource
// plays on, and the device buffers of the clips they use.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Result.h"
#include "engine/core/Runtime.h"

namespace engine {

class AudioListener;
class AudioSource;

/// Voices are tracked here whether or not a device is open: a run without sound hardware
/// plays silently and answers isPlaying() exactly as a run with it. The device opens on
/// the first sound (or Open()); if it cannot, one warning is logged and sound stays off.
class AudioWorld final : public Subsystem {
public:
    /// Most voices sounding at once; a new one past this takes over the oldest one-shot.
    static constexpr int MAX_VOICES = 64;

    /// What one voice is doing, as of the last update (for tools and tests).
    struct VoiceInfo {
        /// The clip being played.
        std::shared_ptr<AudioClip> clip;
        /// Final gain sent to the device, before the master volume.
        float gain = 0.0f;
        /// Unit direction of the sound in the listener's axes (+X right, +Y up, +Z ahead);
        /// straight ahead for a flat sound.
        Vector3 direction{0.0f, 0.0f, 1.0f};
        /// Seconds of the clip played so far (wrapped when looping).
        double elapsed = 0.0;
        /// Played by PlayOneShot rather than Play.
        bool oneShot = false;
    };

    /// Opens nothing yet: the device waits for the first sound.
    AudioWorld();
    /// Closes the device and drops every voice.
    ~AudioWorld() override;

    /// After every other subsystem's render hook: the frame's poses are final.
    int Order() const override { return 1000; }
    /// Moves voices along, ends the finished ones, and sends poses and gains to the device.
    void OnRender() override;
    /// A scene load silences everything.
    void OnSceneUnload() override;

    /// Opens the device now if it is not open. Fails when no device can be opened (the
    /// warning is logged only by the first failure; later attempts wait for Close or a
    /// new device name).
    Status Open();
    /// Closes the device; voices go on silently. The next sound opens it again.
    void Close();
    /// True while a device is open.
    bool IsOpen() const;
    /// OpenAL device to open; empty (the default) lets OpenAL choose. Applies from the next open.
    void SetDeviceName(std::string name);
    /// With false, no device is ever opened and nothing is logged (headless runs).
    void SetOutputEnabled(bool enabled);

    /// Overall gain, 0 to 1, applied at the listener.
    void SetMasterVolume(float value);
    float masterVolume() const { return master; }
    /// Gain of every AudioSource, 0 to 1.
    void SetEffectsVolume(float value);
    float effectsVolume() const { return effects; }

    /// Voices sounding now, over all sources.
    int VoiceCount() const { return static_cast<int>(voices.size()); }
    /// Voices of one source.
    int VoiceCount(const AudioSource& source) const;
    /// State of one source's voices, main clip first.
    std::vector<VoiceInfo> VoicesOf(const AudioSource& source) const;
    /// Number of device sources the device itself reports as playing (0 without a device).
    int DeviceVoicesPlaying() const;

    /// Starts a voice for `source` (AudioSource calls this); a main-clip voice replaces the
    /// source's previous main voice, a one-shot adds to it.
    void PlayVoice(AudioSource& source, std::shared_ptr<AudioClip> clip, float volumeScale, bool oneShot);
    /// Ends the source's voices: only its main clip with `mainOnly`, otherwise all of them.
    void StopVoices(const AudioSource& source, bool mainOnly);
    /// Makes `listener` the ears (AudioListener calls this when enabled).
    void AddListener(AudioListener& listener);
    /// Forgets `listener`; the one enabled before it takes over.
    void RemoveListener(const AudioListener& listener);

private:
    struct Backend;
    struct Voice {
        Ref<AudioSource> owner;
        std::shared_ptr<AudioClip> clip;
        unsigned deviceSource = 0;  // 0 when silent
        float volumeScale = 1.0f;
        float gain = 0.0f;
        Vector3 direction{0.0f, 0.0f, 1.0f};
        double elapsed = 0.0;
        std::uint64_t startFrame = 0;
        std::uint64_t serial = 0;
        bool oneShot = false;
    };
    struct ListenerPose {
        Vector3 position{0.0f};
        Quaternion inverseRotation{1.0f, 0.0f, 0.0f, 0.0f};
    };

    ListenerPose CurrentListener() const;
    void Apply(Voice& voice, const AudioSource& source, const ListenerPose& ears);
    void Release(std::size_t index);
    bool EnsureOpen();

    std::unique_ptr<Backend> backend;
    std::vector<Voice> voices;
    std::vector<Ref<AudioListener>> listeners;
    std::string deviceName;
    std::uint64_t nextSerial = 1;
    float master = 1.0f;
    float effects = 1.0f;
    bool outputEnabled = true;
    bool openFailed = false;
};

}  // namespace engine
