/*
 * Tracks each sound as a voice with its own clock and, when an OpenAL device is open, pairs it
 * with a recycled device source. PlayVoice creates the voice, Apply works out its gain and
 * direction and sends them on, and OnRender advances the clock, drops finished voices and
 * reapplies the rest. The clock and the clip length decide when a voice ends, not the device, so
 * timing is the same without one. Handle 0 means no device source.
 */
#include "engine/audio/AudioWorld.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

// Everything that touches OpenAL. Sources are made once, up to MAX_VOICES, and recycled;
// buffers are made the first time a clip plays on this device and kept until it closes.
struct AudioWorld::Backend {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    std::vector<ALuint> freeSources;
    std::vector<ALuint> allSources;
    std::unordered_map<std::uint64_t, ALuint> buffers;

    // OpenAL calls act on the current context, so this one is selected first in case another has
    // been made current.
    void MakeCurrent() const {
        if (alcGetCurrentContext() != context) alcMakeContextCurrent(context);
    }

    ALuint TakeSource() {
        MakeCurrent();
        if (freeSources.empty() && allSources.size() < static_cast<std::size_t>(MAX_VOICES)) {
            // Clears any error left by earlier calls, so the check below reports on alGenSources
            // alone.
            alGetError();
            ALuint made = 0;
            alGenSources(1, &made);
            // A device may offer fewer sources than we would like; then the voice is silent.
            if (alGetError() != AL_NO_ERROR) return 0;
            allSources.push_back(made);
            freeSources.push_back(made);
        }
        if (freeSources.empty()) return 0;
        const ALuint s = freeSources.back();
        freeSources.pop_back();
        return s;
    }

    void GiveBack(ALuint source) {
        MakeCurrent();
        alSourceStop(source);
        // Detaches the clip's buffer, so an idle source does not keep it in use.
        alSourcei(source, AL_BUFFER, 0);
        freeSources.push_back(source);
    }

    ALuint BufferFor(const AudioClip& clip) {
        // Keyed by clip id, so overlapping voices of one clip share a buffer. A failed upload is
        // not stored and is tried again at the next play.
        if (auto it = buffers.find(clip.id()); it != buffers.end()) return it->second;
        MakeCurrent();
        alGetError();
        ALuint buffer = 0;
        alGenBuffers(1, &buffer);
        if (alGetError() != AL_NO_ERROR) return 0;
        const auto& pcm = clip.pcm();
        alBufferData(buffer, clip.channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.data(),
                     static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t)), clip.frequency());
        if (alGetError() != AL_NO_ERROR) {
            alDeleteBuffers(1, &buffer);
            return 0;
        }
        buffers.emplace(clip.id(), buffer);
        return buffer;
    }

    // The order matters: OpenAL refuses to delete a buffer still attached to a source, so sources
    // go first, and the context must go before its device. Clearing the handles lets a second call
    // find nothing to do.
    void Shutdown() {
        if (context) {
            MakeCurrent();
            for (ALuint s : allSources) alSourceStop(s);
            if (!allSources.empty())
                alDeleteSources(static_cast<ALsizei>(allSources.size()), allSources.data());
            for (auto& [id, buffer] : buffers) alDeleteBuffers(1, &buffer);
            alcMakeContextCurrent(nullptr);
            alcDestroyContext(context);
        }
        if (device) alcCloseDevice(device);
        device = nullptr;
        context = nullptr;
        allSources.clear();
        freeSources.clear();
        buffers.clear();
    }
};

AudioWorld::AudioWorld() : backend(std::make_unique<Backend>()) {
    voices.reserve(MAX_VOICES);
}

AudioWorld::~AudioWorld() {
    voices.clear();
    backend->Shutdown();
}

// ---------------------------------------------------------------------------------------
// Device
// ---------------------------------------------------------------------------------------

bool AudioWorld::IsOpen() const {
    return backend->context != nullptr;
}

Status AudioWorld::Open() {
    if (EnsureOpen()) return {};
    return Error{outputEnabled ? "no audio device could be opened" : "audio output is disabled"};
}

bool AudioWorld::EnsureOpen() {
    if (backend->context) return true;
    if (!outputEnabled || openFailed) return false;
    ALCdevice* device = alcOpenDevice(deviceName.empty() ? nullptr : deviceName.c_str());
    ALCcontext* context = device ? alcCreateContext(device, nullptr) : nullptr;
    if (!context || alcMakeContextCurrent(context) != ALC_TRUE) {
        if (context) alcDestroyContext(context);
        if (device) alcCloseDevice(device);
        openFailed = true;
        Log::Warning("No audio device could be opened; the game runs without sound.");
        return false;
    }
    backend->device = device;
    backend->context = context;
    // Sources are placed relative to the listener and faded by our own law, so the
    // listener stays at the origin and the device does no distance work of its own.
    alDistanceModel(AL_NONE);
    // SetMasterVolume reaches the device only while one is open, so each new context is given the
    // stored value here.
    alListenerf(AL_GAIN, master);
    return true;
}

void AudioWorld::Close() {
    // The source numbers die with the device and must not reach a later one. These voices stay
    // silent even after a reopen, because only PlayVoice assigns a device source.
    for (Voice& v : voices) v.deviceSource = 0;
    backend->Shutdown();
    openFailed = false;
}

void AudioWorld::SetDeviceName(std::string name) {
    deviceName = std::move(name);
    openFailed = false;
}

void AudioWorld::SetOutputEnabled(bool enabled) {
    outputEnabled = enabled;
    if (!enabled) Close();
}

void AudioWorld::SetMasterVolume(float value) {
    master = std::clamp(value, 0.0f, 1.0f);
    if (backend->context) {
        backend->MakeCurrent();
        alListenerf(AL_GAIN, master);
    }
}

void AudioWorld::SetEffectsVolume(float value) {
    // Nothing is sent here; Apply multiplies the value into each voice's gain at the next
    // OnRender.
    effects = std::clamp(value, 0.0f, 1.0f);
}

int AudioWorld::DeviceVoicesPlaying() const {
    if (!backend->context) return 0;
    backend->MakeCurrent();
    int playing = 0;
    for (ALuint s : backend->allSources) {
        ALint state = AL_STOPPED;
        alGetSourcei(s, AL_SOURCE_STATE, &state);
        if (state == AL_PLAYING) ++playing;
    }
    return playing;
}

// ---------------------------------------------------------------------------------------
// Voices
// ---------------------------------------------------------------------------------------

AudioWorld::ListenerPose AudioWorld::CurrentListener() const {
    // The list is in order of enabling, so walking backwards finds the latest listener that still
    // exists and is active.
    for (auto it = listeners.rbegin(); it != listeners.rend(); ++it) {
        const AudioListener* l = it->Get();
        if (!l || !l->IsActiveAndEnabled()) continue;
        const Transform& t = l->transform();
        return {t.position(), glm::inverse(t.rotation())};
    }
    return {};
}

// Gain example: volume 0.8, attenuation 0.25 and blend 0.5 give a fade of 0.625, so with both
// other factors at 1 the gain is 0.5. Gain and direction are stored even for a silent voice, since
// VoicesOf reports them.
void AudioWorld::Apply(Voice& voice, const AudioSource& source, const ListenerPose& ears) {
    const float blend = std::clamp(source.spatialBlend, 0.0f, 1.0f);
    const Vector3 offset = ears.inverseRotation * (source.transform().position() - ears.position);
    const float distance = glm::length(offset);
    const float fade =
        Math::Lerp(1.0f, AudioSource::Attenuation(distance, source.minDistance, source.maxDistance), blend);
    voice.gain = std::max(0.0f, source.volume * voice.volumeScale * effects * fade);

    // A partly flat sound leans toward straight ahead, which the device mixes centred.
    const Vector3 ahead(0.0f, 0.0f, 1.0f);
    // A sound at the listener's own position has no direction, and dividing by its distance would
    // give NaN.
    const Vector3 toward = distance > 1e-6f ? offset / distance : ahead;
    const Vector3 mixed = toward * blend + ahead * (1.0f - blend);
    const float len = glm::length(mixed);
    // The blend can cancel out: a sound directly behind at blend 0.5 sums to zero, and straight
    // ahead is used instead.
    voice.direction = len > 1e-6f ? mixed / len : ahead;

    if (!voice.deviceSource) return;
    backend->MakeCurrent();
    const ALuint s = voice.deviceSource;
    alSourcef(s, AL_GAIN, voice.gain);
    // OpenAL's pitch range starts above zero, so 0 or less is sent as 0.001, while the clock in
    // OnRender stands still.
    alSourcef(s, AL_PITCH, std::max(source.pitch, 0.001f));
    alSourcei(s, AL_LOOPING, !voice.oneShot && source.loop ? AL_TRUE : AL_FALSE);
    // Device axes are right-handed with -Z ahead; ours have +Z ahead.
    alSource3f(s, AL_POSITION, voice.direction.x, voice.direction.y, -voice.direction.z);
}

void AudioWorld::PlayVoice(AudioSource& source, std::shared_ptr<AudioClip> clip, float volumeScale,
                           bool oneShot) {
    if (!clip) return;
    // Done before the limit check, so restarting a main clip reuses its own slot and does not push
    // out a one-shot.
    if (!oneShot) StopVoices(source, true);
    if (voices.size() >= static_cast<std::size_t>(MAX_VOICES)) {
        // Full: the oldest one-shot makes room; looping music and main clips are kept.
        auto oldest = voices.end();
        for (auto it = voices.begin(); it != voices.end(); ++it)
            if (it->oneShot && (oldest == voices.end() || it->serial < oldest->serial)) oldest = it;
        // Only main clips are sounding, so the new sound is dropped.
        if (oldest == voices.end()) return;
        Release(static_cast<std::size_t>(oldest - voices.begin()));
    }

    Voice voice;
    voice.owner = Ref<AudioSource>(source);
    voice.clip = std::move(clip);
    voice.volumeScale = volumeScale;
    voice.oneShot = oneShot;
    voice.startFrame = Time::frameCount();
    voice.serial = nextSerial++;
    if (EnsureOpen()) {
        const ALuint buffer = backend->BufferFor(*voice.clip);
        // If the upload fails or no source is free, deviceSource stays 0; the voice is still
        // counted and timed, only unheard.
        if (buffer) voice.deviceSource = backend->TakeSource();
        if (voice.deviceSource) alSourcei(voice.deviceSource, AL_BUFFER, static_cast<ALint>(buffer));
    }
    // Must come before alSourcePlay, or a recycled source would start with the gain, pitch and
    // position of its previous voice.
    Apply(voice, source, CurrentListener());
    if (voice.deviceSource) {
        // Apply sends positions already in the listener's axes, so the device must not treat them
        // as world positions.
        alSourcei(voice.deviceSource, AL_SOURCE_RELATIVE, AL_TRUE);
        alSourcePlay(voice.deviceSource);
    }
    voices.push_back(std::move(voice));
}

// Moves the last voice into the freed slot: with five voices, releasing index 1 puts voice 4
// there. Indices and references into the list must not be relied on afterwards.
void AudioWorld::Release(std::size_t index) {
    Voice& v = voices[index];
    if (v.deviceSource && backend->context) backend->GiveBack(v.deviceSource);
    // Order among voices does not matter; the serial keeps age.
    if (index + 1 != voices.size()) voices[index] = std::move(voices.back());
    voices.pop_back();
}

void AudioWorld::StopVoices(const AudioSource& source, bool mainOnly) {
    // Walking down is what makes Release usable inside the loop: the voice it moves into slot i
    // comes from the end and has already been visited.
    for (std::size_t i = voices.size(); i-- > 0;) {
        const Voice& v = voices[i];
        if (v.owner.Get() == &source && (!mainOnly || !v.oneShot)) Release(i);
    }
}

int AudioWorld::VoiceCount(const AudioSource& source) const {
    int n = 0;
    for (const Voice& v : voices)
        if (v.owner.Get() == &source) ++n;
    return n;
}

std::vector<AudioWorld::VoiceInfo> AudioWorld::VoicesOf(const AudioSource& source) const {
    std::vector<VoiceInfo> found;
    for (const Voice& v : voices)
        if (v.owner.Get() == &source) found.push_back({v.clip, v.gain, v.direction, v.elapsed, v.oneShot});
    // Only the main clip's place is guaranteed; one-shots keep their storage order, which Release
    // may have changed, so it need not be the order of play.
    std::stable_sort(found.begin(), found.end(),
                     [](const VoiceInfo& a, const VoiceInfo& b) { return !a.oneShot && b.oneShot; });
    return found;
}

void AudioWorld::OnRender() {
    const ListenerPose ears = CurrentListener();
    const double dt = Time::unscaledDeltaTime();
    const std::uint64_t frame = Time::frameCount();
    for (std::size_t i = voices.size(); i-- > 0;) {
        Voice& v = voices[i];
        const AudioSource* source = v.owner.Get();
        // A voice can outlast its owner until this pass, which then hands back its device source.
        if (!source || !source->IsActiveAndEnabled()) {
            Release(i);
            continue;
        }
        // A voice started this frame has not yet been heard for any of it.
        if (v.startFrame != frame) v.elapsed += dt * std::max(source->pitch, 0.0f);
        const double length = v.clip->length();
        // The loop field is read live, so clearing it during playback lets the current pass finish
        // and then ends the voice.
        if (!v.oneShot && source->loop) {
            // With a length of 2, an elapsed time of 2.3 wraps to 0.3. A zero length is skipped
            // because fmod would return NaN.
            if (length > 0.0) v.elapsed = std::fmod(v.elapsed, length);
        } else if (v.elapsed >= length) {
            Release(i);
            continue;
        }
        Apply(v, *source, ears);
    }
}

void AudioWorld::OnSceneUnload() {
    while (!voices.empty()) Release(voices.size() - 1);
}

void AudioWorld::AddListener(AudioListener& listener) {
    // Removing first prevents duplicates and moves a listener that is enabled again to the back,
    // where it takes precedence.
    RemoveListener(listener);
    listeners.emplace_back(listener);
}

void AudioWorld::RemoveListener(const AudioListener& listener) {
    // Also sweeps out entries whose listener no longer exists.
    std::erase_if(listeners, [&](const Ref<AudioListener>& r) { return !r || r.Get() == &listener; });
}

}  // namespace engine
