#pragma once
// RIFF/WAVE files: writing the game's clips and reading what the speech synthesiser says.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"
#include "tools/soundgen/Signal.h"

namespace soundgen {

/// A decoded PCM sound, mixed down to mono.
struct Wav {
    int sampleRate = 0;
    int channels = 0;
    int bitsPerSample = 0;
    Signal samples;  ///< mono, full scale is 1

    /// 16-bit mono PCM file bytes for `samples` at `sampleRate`; samples are rounded and
    /// clamped to full scale.
    static std::vector<std::uint8_t> Encode(const Signal& samples, int sampleRate);
    /// Reads 8-, 16- or 32-bit PCM or 32-bit float. Sizes that overrun the bytes are taken as
    /// "up to the end", as written by programs that stream to a pipe. `where` names the source
    /// in the error text.
    static engine::Result<Wav> Decode(std::span<const std::uint8_t> bytes, std::string_view where);
};

/// Writes `bytes` to `path` through a temporary beside it, so a failed or interrupted run never
/// leaves a half-written file that looks newer than its inputs.
engine::Status WriteFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

}  // namespace soundgen
