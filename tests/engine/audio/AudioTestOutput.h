#pragma once
// Every test in an executable linking this talks to OpenAL Soft's wave-file writer, set up
// before main so the library reads our configuration on its first call. Link it only into
// an executable of its own: it changes the output of every test sharing the process.

#include <cstddef>
#include <filesystem>
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Result.h"
#include "engine/core/Runtime.h"

namespace horda::test {

/// The file the wave writer fills while a device is open; rewritten by each open.
const std::filesystem::path& WaveOutputPath();

/// Runs `runtime` long enough for what it plays to reach the file: a frame to start the
/// sources, a few of the writer's periods (it mixes at the device's real rate), a second
/// frame, then closes the device, which completes the file's header. False, and nothing
/// written, when the device did not open.
bool MixIntoWaveOutput(engine::Runtime& runtime);

/// The file the last device wrote, loaded as a clip.
engine::Result<std::shared_ptr<engine::AudioClip>> ReadWaveOutput();

/// How loud interleaved stereo samples are.
struct WaveLevels {
    int peak = 0;       ///< largest magnitude on either channel
    double left = 0.0;  ///< sum of squares of the left channel
    double right = 0.0;
    std::size_t values = 0;  ///< samples on both channels together

    /// The mean square over both channels; 0 for no samples.
    double MeanSquare() const { return values > 0 ? (left + right) / static_cast<double>(values) : 0.0; }
};

WaveLevels MeasureStereo(const engine::AudioClip& clip);

}  // namespace horda::test
