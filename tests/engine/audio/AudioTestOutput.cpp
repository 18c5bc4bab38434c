#include "AudioTestOutput.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "engine/audio/AudioWorld.h"

namespace horda::test {

namespace {

// OpenAL Soft reads its drivers and configuration once, on its first call, so this must
// run before any test: a static object does. The output is a 16-bit stereo file at a low
// rate, which keeps the mixer cheap and lets the tests read it with our own parser.
struct WaveOutput {
    std::filesystem::path folder;
    std::filesystem::path wave;

    WaveOutput() {
        folder = std::filesystem::temp_directory_path() / ("horda_audio_test_" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        wave = folder / "out.wav";
        const auto conf = folder / "alsoft.conf";
        std::ofstream out(conf);
        out << "[general]\n"
               "drivers = wave\n"
               "channels = stereo\n"
               "sample-type = int16\n"
               "frequency = 22050\n"
               "hrtf = false\n"
               "[wave]\n"
               "file = "
            << wave.string() << "\n";
        out.close();
        setenv("ALSOFT_CONF", conf.c_str(), 1);
        setenv("ALSOFT_DRIVERS", "wave", 1);
        setenv("ALSOFT_LOGLEVEL", "0", 1);
    }
    ~WaveOutput() {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
};

WaveOutput& Output() {
    static WaveOutput output;
    return output;
}

[[maybe_unused]] const bool prepared = (Output(), true);

}  // namespace

const std::filesystem::path& WaveOutputPath() {
    return Output().wave;
}

bool MixIntoWaveOutput(engine::Runtime& runtime) {
    runtime.Step();
    engine::AudioWorld& world = runtime.GetOrAddSubsystem<engine::AudioWorld>();
    if (!world.IsOpen()) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    runtime.Step();
    world.Close();
    return true;
}

engine::Result<std::shared_ptr<engine::AudioClip>> ReadWaveOutput() {
    return engine::AudioClip::LoadFile(WaveOutputPath(), "out");
}

WaveLevels MeasureStereo(const engine::AudioClip& clip) {
    WaveLevels levels;
    const auto& pcm = clip.pcm();
    levels.values = pcm.size();
    for (std::size_t i = 0; i < pcm.size(); ++i) {
        const double s = pcm[i];
        (i % 2 == 0 ? levels.left : levels.right) += s * s;
        levels.peak = std::max(levels.peak, std::abs(static_cast<int>(pcm[i])));
    }
    return levels;
}

}  // namespace horda::test
