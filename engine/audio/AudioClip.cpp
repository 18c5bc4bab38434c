/*
 * Turns WAV and Ogg Vorbis data into 16-bit PCM clips and finds them by resource name. Load looks
 * in the cache first, then builds a list of candidate paths and hands the first one that is a
 * regular file to LoadFile, which picks a decoder from the leading bytes. Both decoders finish in
 * CreateFromSamples, which checks the sample layout before a clip is constructed. Failures come
 * back as Result errors, and only successful clips found by Load enter the cache.
 */
#include "engine/audio/AudioClip.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <unordered_map>

#include "engine/core/ResourcePath.h"

// The library build of stb_vorbis provides the code; we only want its declarations.
#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

namespace engine {

namespace {

// Keyed by the name exactly as given to Load, so "hit" and "hit.wav" get separate entries even
// when they lead to the same file.
std::unordered_map<std::string, std::shared_ptr<AudioClip>>& Cache() {
    static std::unordered_map<std::string, std::shared_ptr<AudioClip>> cache;
    return cache;
}

// Counts from 1, which leaves 0 unused; the atomic keeps numbers distinct when clips are built on
// several threads.
std::uint64_t NextSerial() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

// Builds the value byte by byte, low byte first, so host byte order and alignment don't matter:
// 0x44 0xAC gives 0xAC44, 44100.
std::uint16_t ReadU16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
std::uint32_t ReadU32(const std::uint8_t* p) {
    // Without the casts a byte would promote to signed int, and a top byte of 0x80 or more would
    // shift into the sign bit.
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

constexpr std::uint16_t FORMAT_PCM = 1;
constexpr std::uint16_t FORMAT_EXTENSIBLE = 0xFFFE;

// An empty file yields an empty vector, not an error; FromWavBytes then rejects it as too short.
Result<std::vector<std::uint8_t>> ReadWholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return Error{path.string() + ": cannot open the file"};
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return Error{path.string() + ": read error"};
    return bytes;
}

Result<std::shared_ptr<AudioClip>> DecodeVorbis(std::string name, std::span<const std::uint8_t> bytes,
                                                const std::string& where) {
    // The decoder takes the length as an int, so the size is checked before it is narrowed.
    if (bytes.size() > static_cast<std::size_t>(INT32_MAX)) return Error{where + ": file too large"};
    int channels = 0;
    int rate = 0;
    short* output = nullptr;
    const int frames =
        stb_vorbis_decode_memory(bytes.data(), static_cast<int>(bytes.size()), &channels, &rate, &output);
    if (frames < 0 || !output) {
        std::free(output);
        return Error{where + ": not a valid Ogg Vorbis stream"};
    }
    // The decoder's buffer belongs to the caller and is released with free, so the samples are
    // copied first. The frame count is per channel: 1000 stereo frames are 2000 values.
    std::vector<std::int16_t> samples;
    if (channels == 1 || channels == 2) {
        samples.assign(output,
                       output + static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels));
    }
    std::free(output);
    // Reported only after the free above, so this error path doesn't leak the buffer.
    if (channels != 1 && channels != 2)
        return Error{where + ": " + std::to_string(channels) +
                     " channels; only mono and stereo are supported"};
    return AudioClip::CreateFromSamples(std::move(name), std::move(samples), rate, channels);
}

}  // namespace

AudioClip::AudioClip(std::string name, std::vector<std::int16_t> samples, int frequency, int channels)
    : clipName(std::move(name)),
      data(std::move(samples)),
      rate(frequency),
      channelCount(channels),
      serial(NextSerial()) {}

Result<std::shared_ptr<AudioClip>> AudioClip::CreateFromSamples(std::string name,
                                                                std::vector<std::int16_t> samples,
                                                                int frequency, int channels) {
    // Must come before the remainder below, which divides by the channel count, as does
    // AudioClip::samples(). An empty sample vector passes and makes a clip of length 0.
    if (channels != 1 && channels != 2)
        return Error{"clip \"" + name + "\": " + std::to_string(channels) +
                     " channels; only 1 or 2 are supported"};
    if (frequency <= 0) return Error{"clip \"" + name + "\": sample rate must be positive"};
    if (samples.size() % static_cast<std::size_t>(channels) != 0)
        return Error{"clip \"" + name + "\": sample count is not a whole number of frames"};
    // The constructor is private, so std::make_shared could not call it.
    return std::shared_ptr<AudioClip>(
        new AudioClip(std::move(name), std::move(samples), frequency, channels));
}

Result<std::shared_ptr<AudioClip>> AudioClip::FromWavBytes(std::string name,
                                                           std::span<const std::uint8_t> bytes) {
    const std::string where = "sound \"" + name + "\"";
    // The size test runs first so that both comparisons stay inside the buffer.
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return Error{where + ": not a RIFF/WAVE file"};

    bool haveFormat = false;
    std::uint16_t format = 0;
    std::uint16_t channels = 0;
    std::uint32_t rate = 0;
    std::uint16_t blockAlign = 0;
    std::uint16_t bits = 0;
    std::span<const std::uint8_t> payload;
    bool haveData = false;

    // Chunks may come in any order and writers pad odd sizes; stop at the first chunk
    // whose header does not fit, since some writers leave junk after the data.
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::uint8_t* header = bytes.data() + at;
        const std::uint32_t size = ReadU32(header + 4);
        const std::size_t bodyAt = at + 8;
        const std::size_t available = bytes.size() - bodyAt;
        const std::size_t bodySize = std::min<std::size_t>(size, available);
        const std::uint8_t* body = bytes.data() + bodyAt;
        if (std::memcmp(header, "fmt ", 4) == 0) {
            // The fields read below reach up to byte 15 of the chunk body.
            if (bodySize < 16) return Error{where + ": format chunk too short"};
            format = ReadU16(body);
            channels = ReadU16(body + 2);
            rate = ReadU32(body + 4);
            blockAlign = ReadU16(body + 12);
            bits = ReadU16(body + 14);
            if (format == FORMAT_EXTENSIBLE) {
                if (bodySize < 40) return Error{where + ": extensible format chunk too short"};
                format = ReadU16(body + 24);  // first two bytes of the sub-format GUID
            }
            haveFormat = true;
        } else if (std::memcmp(header, "data", 4) == 0) {
            // A size larger than the file (streaming writers use 0xFFFFFFFF) means "the rest".
            payload = bytes.subspan(bodyAt, bodySize);
            // If there are several data chunks, the last one wins.
            haveData = true;
        }
        if (size > available) break;
        // Odd-sized chunks are followed by a pad byte: a body at 20 with size 5 puts the next
        // header at 26.
        at = bodyAt + size + (size & 1u);
    }

    // Checked after the loop because the data chunk may precede the format chunk.
    if (!haveFormat) return Error{where + ": no format chunk"};
    if (!haveData) return Error{where + ": no data chunk"};
    if (format != FORMAT_PCM || bits != 16)
        return Error{where + ": unsupported encoding (format " + std::to_string(format) + ", " +
                     std::to_string(bits) + " bits); only 16-bit PCM is supported"};
    if (channels != 1 && channels != 2)
        return Error{where + ": " + std::to_string(channels) +
                     " channels; only mono and stereo are supported"};
    if (rate == 0) return Error{where + ": sample rate is 0"};
    // Also guarantees that the division below has a divisor of 2 or 4.
    if (blockAlign != channels * 2) return Error{where + ": block alignment does not match 16-bit frames"};

    // For example, 10 stereo bytes give 10 / 4 = 2 frames, so 4 samples are read and 2 bytes
    // ignored.
    const std::size_t frames = payload.size() / blockAlign;  // a torn last frame is dropped
    std::vector<std::int16_t> samples(frames * channels);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>(ReadU16(payload.data() + 2 * i));
    return CreateFromSamples(std::move(name), std::move(samples), static_cast<int>(rate), channels);
}

Result<std::shared_ptr<AudioClip>> AudioClip::LoadFile(const std::filesystem::path& path, std::string name) {
    auto bytes = ReadWholeFile(path);
    if (!bytes) return Error{bytes.ErrorText()};
    const auto& b = bytes.Value();
    // The content decides, not the extension, so Ogg data in a ".wav" file still decodes.
    if (b.size() >= 4 && std::memcmp(b.data(), "OggS", 4) == 0)
        return DecodeVorbis(std::move(name), b, path.string());
    auto clip = FromWavBytes(std::move(name), b);
    if (!clip) return Error{path.string() + ": " + clip.ErrorText()};
    return clip;
}

Result<std::shared_ptr<AudioClip>> AudioClip::Load(std::string_view name) {
    const std::string key(name);
    auto& cache = Cache();
    if (auto it = cache.find(key); it != cache.end()) return it->second;

    // The clips are made at build time, so they may sit in the build tree rather than in assets/.
    auto resolved = ResolveResourceCandidates("sounds", name);
    if (!resolved) return Error{resolved.ErrorText()};
    std::vector<std::filesystem::path> candidates;
    for (const std::filesystem::path& base : resolved.Value()) {
        const std::string ext = base.extension().string();
        // Suffixes are appended, not substituted: "hit.wav" tries "hit.wav", "hit.wav.wav", then
        // "hit.wav.ogg", while "hit.v2" starts at "hit.v2.wav".
        if (ext == ".wav" || ext == ".ogg") candidates.push_back(base);
        candidates.push_back(base.string() + ".wav");
        candidates.push_back(base.string() + ".ogg");
    }

    std::error_code ec;
    for (const auto& path : candidates) {
        // With the error code overload, a path that can't be queried is skipped instead of
        // throwing.
        if (!std::filesystem::is_regular_file(path, ec)) continue;
        auto clip = LoadFile(path, key);
        // A file that exists but fails to decode ends the search; the failure isn't cached, so the
        // next Load tries again.
        if (!clip) return clip;
        cache.emplace(key, clip.Value());
        return clip;
    }
    return Error{"sound \"" + key + "\" not found in " + (AssetRoot() / "sounds").string() + " or " +
                 (GeneratedAssetRoot() / "sounds").string() + " (tried .wav and .ogg)"};
}

// Clips still held elsewhere stay alive through their shared_ptr; loading the same name again
// makes a new clip with a new id.
void AudioClip::ClearCache() {
    Cache().clear();
}

}  // namespace engine
