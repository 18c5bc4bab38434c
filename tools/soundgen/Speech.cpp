#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

#include "tools/soundgen/Biquad.h"
#include "tools/soundgen/Kinds.h"
#include "tools/soundgen/LayerParams.h"
#include "tools/soundgen/Resample.h"
#include "tools/soundgen/Shaper.h"
#include "tools/soundgen/TimeStretch.h"
#include "tools/soundgen/Wav.h"

extern char** environ;

namespace soundgen::kinds {
namespace {

// Runs a program with `args` (no shell, so no quoting of the text) and collects its stdout.
// Its stderr is collected too and goes into the error text, so a failing synthesiser says
// why in the one message the build shows, and a working one prints nothing of its own.
engine::Result<std::vector<std::uint8_t>> RunForOutput(const std::vector<std::string>& args) {
    int out[2], err[2];
    if (pipe(out) != 0) return engine::Error{std::string("cannot make a pipe: ") + std::strerror(errno)};
    if (pipe(err) != 0) {
        close(out[0]), close(out[1]);
        return engine::Error{std::string("cannot make a pipe: ") + std::strerror(errno)};
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
    for (int fd : {out[0], out[1], err[0], err[1]}) posix_spawn_file_actions_addclose(&actions, fd);
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, args[0].c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]), close(err[1]);
    if (spawned != 0) {
        close(out[0]), close(err[0]);
        return engine::Error{"cannot run " + args[0] + ": " + std::strerror(spawned)};
    }
    // Both pipes are drained together: a child blocked writing one while we wait on the
    // other would never finish.
    std::vector<std::uint8_t> output;
    std::string messages;
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    int openPipes = 2;
    while (openPipes > 0) {
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (auto& f : fds) {
            if (f.fd < 0 || !(f.revents & (POLLIN | POLLHUP | POLLERR))) continue;
            std::uint8_t chunk[16384];
            const ssize_t n = read(f.fd, chunk, sizeof chunk);
            if (n > 0) {
                if (f.fd == out[0])
                    output.insert(output.end(), chunk, chunk + n);
                else
                    messages.append(reinterpret_cast<const char*>(chunk), static_cast<std::size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                close(f.fd);
                f.fd = -1;
                --openPipes;
            }
        }
    }
    for (const auto& f : fds)
        if (f.fd >= 0) close(f.fd);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        while (!messages.empty() && std::isspace(static_cast<unsigned char>(messages.back())))
            messages.pop_back();
        return engine::Error{args[0] + " failed" +
                             (WIFEXITED(status) ? " with exit code " + std::to_string(WEXITSTATUS(status))
                                                : std::string(" (killed)")) +
                             (messages.empty() ? std::string() : ": " + messages)};
    }
    return output;
}

std::string Whole(double v) {
    return std::to_string(std::lround(v));
}

struct Deep {
    double semitones = -6.0;
    double stretch = 1.0;
    double growl = 0.35;
    double growlFrequency = 55.0;
    float drive = 3.0f;
    double lowBoost = 6.0;
    double tone = 6500.0;
};

Deep ReadDeep(const Params& p) {
    Deep d;
    d.semitones = p.Number("semitones", d.semitones, -24, 12);
    d.stretch = p.Number("stretch", d.stretch, 0.5, 3);
    d.growl = p.Number("growl", d.growl, 0, 4);
    d.growlFrequency = p.Number("growlFrequency", d.growlFrequency, 1, 500);
    d.drive = static_cast<float>(p.Number("drive", d.drive, 0, 50));
    d.lowBoost = p.Number("lowBoost", d.lowBoost, -24, 24);
    d.tone = p.Number("tone", d.tone, 100, 20000);
    return d;
}

// The boss's voice: the line slowed down (pitch and throat both drop, as from a bigger body),
// brought back to its spoken length, roughened by a ring-modulated layer and saturated.
Signal Deepen(const Signal& voice, const Deep& d) {
    const auto length = static_cast<std::size_t>(static_cast<double>(voice.size()) * d.stretch);
    Signal out = TimeStretch(resample::ChangeSpeed(voice, d.semitones), length);
    if (d.growl > 0.0) {
        const double step = 2.0 * std::numbers::pi * d.growlFrequency / SAMPLE_RATE;
        for (std::size_t i = 0; i < out.size(); ++i)
            out[i] += static_cast<float>(d.growl * std::sin(step * static_cast<double>(i))) * out[i];
    }
    shaper::Saturate(out, d.drive);
    Biquad shelf(FilterType::LOWSHELF, 180.0, 0.707, d.lowBoost);
    Biquad lowpass(FilterType::LOWPASS, d.tone, 0.707);
    for (float& s : out) s = lowpass.Process(shelf.Process(s));
    return out;
}

}  // namespace

engine::Result<Signal> Speech(const Input& in) {
    const Params& p = in.params;
    const std::string text = p.Text("text", "");
    const std::string voiceName = p.Text("voice", "pt-br");
    const double speed = p.Number("speed", 150, 80, 450);
    const double pitch = p.Number("pitch", 50, 0, 99);
    const double amplitude = p.Number("amplitude", 100, 1, 200);
    if (text.empty()) p.Fail("text", "expected the words to speak");
    // The text goes in as one argument; a leading dash would be taken for an option.
    if (text.starts_with('-')) p.Fail("text", "may not start with '-'");
    const bool deep = p.Has("deep");
    const Deep deepSettings = ReadDeep(p.Child("deep"));
    const Reverb::Tail room = layers::ReadTail(
        p.Child("tail"), Reverb::Tail{.room = 0.35, .damping = 0.5, .mix = deep ? 0.12 : 0.0});
    // Every setting is read before anything runs, so a bad recipe fails without side effects.
    if (auto problem = p.Problems(); !problem.empty()) return engine::Error{problem};

    auto spoken = RunForOutput({in.options.espeak, "-v", voiceName, "-s", Whole(speed), "-p", Whole(pitch),
                                "-a", Whole(amplitude), "--stdout", text});
    if (!spoken) return engine::Error{spoken.ErrorText()};
    auto wav = Wav::Decode(spoken.Value(), in.options.espeak + " output");
    if (!wav) return engine::Error{wav.ErrorText()};
    Signal voice = resample::ConvertRate(wav.Value().samples, wav.Value().sampleRate, SAMPLE_RATE);
    if (deep) voice = Deepen(voice, deepSettings);
    room.AddTo(voice);
    return voice;
}

}  // namespace soundgen::kinds
