#pragma once
// AudioClip: decoded sound samples, loaded once per resource name from the sounds
// folder and shared by every source that plays them.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"

namespace engine {

/// Immutable 16-bit PCM samples, interleaved when stereo. Shared by std::shared_ptr:
/// a playing voice keeps its clip alive, and the load cache keeps loaded clips for the
/// life of the process.
class AudioClip {
public:
    /// Loads `name` from the sounds folder of the assets, once: later calls return the same
    /// clip. A name without extension tries ".wav", then ".ogg". Names that would leave the
    /// folder are refused.
    static Result<std::shared_ptr<AudioClip>> Load(std::string_view name);
    /// Decodes a file directly (WAV 16-bit PCM or Ogg Vorbis, by content); not cached.
    static Result<std::shared_ptr<AudioClip>> LoadFile(const std::filesystem::path& path, std::string name);
    /// Parses a RIFF/WAVE image in memory (16-bit PCM, mono or stereo, any rate).
    static Result<std::shared_ptr<AudioClip>> FromWavBytes(std::string name,
                                                           std::span<const std::uint8_t> bytes);
    /// Wraps generated samples (interleaved when `channels` is 2); not cached.
    static Result<std::shared_ptr<AudioClip>> CreateFromSamples(std::string name,
                                                                std::vector<std::int16_t> samples,
                                                                int frequency, int channels);
    /// Forgets every cached clip, so the next Load reads the disk again (tests switching asset roots).
    static void ClearCache();

    /// The resource name it was loaded by (or was given).
    const std::string& name() const { return clipName; }
    /// Duration in seconds at pitch 1.
    float length() const {
        return frequency() > 0 ? static_cast<float>(samples()) / static_cast<float>(rate) : 0.0f;
    }
    /// Sample frames per second.
    int frequency() const { return rate; }
    /// 1 (mono) or 2 (stereo).
    int channels() const { return channelCount; }
    /// Sample frames per channel.
    int samples() const { return static_cast<int>(data.size() / static_cast<std::size_t>(channelCount)); }
    /// Interleaved samples, `samples() * channels()` of them.
    const std::vector<std::int16_t>& pcm() const { return data; }
    /// Process-wide unique number; the audio service keys its device buffers by it.
    std::uint64_t id() const { return serial; }

private:
    AudioClip(std::string name, std::vector<std::int16_t> samples, int frequency, int channels);

    std::string clipName;
    std::vector<std::int16_t> data;
    int rate = 0;
    int channelCount = 1;
    std::uint64_t serial = 0;
};

}  // namespace engine
