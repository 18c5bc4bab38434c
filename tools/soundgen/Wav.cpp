/*
 * Converts between float samples and RIFF/WAVE bytes in memory, and puts finished bytes on disk.
 * Encoding emits a fixed 44-byte header followed by 16-bit samples, while decoding walks the
 * chunks, remembers the format and returns as soon as it has converted the first data chunk. Both
 * directions go through the small byte helpers, which fix the order as little-endian whatever the
 * host uses. File writing knows nothing of the format and takes any bytes.
 */
#include "tools/soundgen/Wav.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <string>
#include <system_error>

namespace soundgen {
namespace {

void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xff));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xff));
}
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    Put16(out, v & 0xffff);
    Put16(out, v >> 16);
}
void PutTag(std::vector<std::uint8_t>& out, const char* tag) {
    out.insert(out.end(), tag, tag + 4);
}

// Does no bounds check: the caller must make sure that `at` and the byte after it lie inside `b`.
std::uint32_t Get16(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8;
}
std::uint32_t Get32(std::span<const std::uint8_t> b, std::size_t at) {
    return Get16(b, at) | Get16(b, at + 2) << 16;
}

}  // namespace

std::vector<std::uint8_t> Wav::Encode(const Signal& samples, int sampleRate) {
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // The RIFF size leaves out its own tag and size field, hence 44 - 8 = 36 bytes plus the data.
    // Two samples give 4 data bytes and a size of 40.
    Put32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, 1);  // mono
    Put32(out, static_cast<std::uint32_t>(sampleRate));
    Put32(out, static_cast<std::uint32_t>(sampleRate * 2));
    Put16(out, 2);
    Put16(out, 16);
    PutTag(out, "data");
    Put32(out, dataBytes);
    for (float s : samples) {
        // Scaling by 32767 keeps both ends within 16 bits: 1.0 becomes 32767 and -1.0 becomes
        // -32767, so -32768 is never written.
        const long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
        Put16(out, static_cast<std::uint32_t>(static_cast<std::uint16_t>(static_cast<std::int16_t>(v))));
    }
    return out;
}

engine::Result<Wav> Wav::Decode(std::span<const std::uint8_t> bytes, std::string_view where) {
    const std::string at(where);
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return engine::Error{at + ": not a RIFF/WAVE file"};
    Wav wav;
    int format = 0;
    bool haveFormat = false;
    std::size_t pos = 12;
    // Each pass needs a whole 8-byte chunk header; fewer bytes left over end the walk.
    while (pos + 8 <= bytes.size()) {
        const std::uint32_t size = Get32(bytes, pos + 4);
        const std::size_t body = pos + 8;
        // `available` is what can really be read, while `size` is only what the header claims. A
        // streamed file claiming 0xFFFFFFFF with 1000 bytes left yields 1000.
        const std::size_t available = std::min<std::size_t>(size, bytes.size() - body);
        if (std::memcmp(bytes.data() + pos, "fmt ", 4) == 0) {
            if (available < 16) return engine::Error{at + ": format chunk too short"};
            format = static_cast<int>(Get16(bytes, body));
            wav.channels = static_cast<int>(Get16(bytes, body + 2));
            wav.sampleRate = static_cast<int>(Get32(bytes, body + 4));
            wav.bitsPerSample = static_cast<int>(Get16(bytes, body + 14));
            haveFormat = true;
        } else if (std::memcmp(bytes.data() + pos, "data", 4) == 0) {
            // Sample width and channel count come from the format chunk, so the data cannot be
            // interpreted before it has been seen.
            if (!haveFormat) return engine::Error{at + ": data before format"};
            const bool pcm =
                format == 1 && (wav.bitsPerSample == 8 || wav.bitsPerSample == 16 || wav.bitsPerSample == 32);
            const bool real = format == 3 && wav.bitsPerSample == 32;
            if ((!pcm && !real) || wav.channels < 1 || wav.sampleRate <= 0)
                return engine::Error{at + ": unsupported format " + std::to_string(format) + " with " +
                                     std::to_string(wav.bitsPerSample) + " bits"};
            const std::size_t width = static_cast<std::size_t>(wav.bitsPerSample / 8);
            const std::size_t frame = width * static_cast<std::size_t>(wav.channels);
            // Integer division drops an incomplete last frame: 1003 bytes of 16-bit stereo give
            // 250 frames and 3 ignored bytes.
            const std::size_t frames = available / frame;
            wav.samples.resize(frames);
            for (std::size_t f = 0; f < frames; ++f) {
                float sum = 0.0f;
                for (int c = 0; c < wav.channels; ++c) {
                    const std::size_t p = body + f * frame + static_cast<std::size_t>(c) * width;
                    float v = 0.0f;
                    if (real) {
                        // The bytes are assembled as an integer first and its bits then copied
                        // into the float, which avoids unaligned access and aliasing trouble.
                        const std::uint32_t raw = Get32(bytes, p);
                        std::memcpy(&v, &raw, 4);
                    } else if (width == 1) {
                        // 8-bit WAV samples are unsigned with silence at 128, so 0 maps to -1 and
                        // 255 to about 0.992.
                        v = (static_cast<float>(bytes[p]) - 128.0f) / 128.0f;
                    } else if (width == 2) {
                        v = static_cast<float>(static_cast<std::int16_t>(Get16(bytes, p))) / 32768.0f;
                    } else {
                        v = static_cast<float>(static_cast<std::int32_t>(Get32(bytes, p)) / 2147483648.0);
                    }
                    sum += v;
                }
                // Averaging rather than summing keeps the mix within full scale. `channels` still
                // holds the source's count, although `samples` is now mono.
                wav.samples[f] = sum / static_cast<float>(wav.channels);
            }
            return wav;
        }
        // Chunks are padded to even sizes.
        const std::size_t next = body + size + (size & 1u);
        if (next <= pos) break;
        pos = next;
    }
    return engine::Error{at + ": no data chunk"};
}

engine::Status WriteFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    std::filesystem::path temporary = path;
    temporary += ".part";
    {
        // The inner scope closes the stream, flushing its buffer, before the rename below gives
        // the file its final name.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) return engine::Error{"cannot write " + temporary.string()};
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) return engine::Error{"cannot write " + temporary.string()};
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error) {
        std::filesystem::remove(temporary, error);
        return engine::Error{"cannot replace " + path.string() + ": " + error.message()};
    }
    return {};
}

}  // namespace soundgen
