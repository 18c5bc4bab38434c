/*
 * Computes each output sample as a weighted sum of the input samples around its read position,
 * with weights looked up in a kernel table. ConvertRate and ChangeSpeed only work out a step and
 * an output length, and ByStep does the rest. The step must be above zero, because the cutoff and
 * both lengths divide by it.
 */
#include "tools/soundgen/Resample.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace soundgen::resample {
namespace {

// Kernel half-width in zero crossings, and table resolution per crossing.
constexpr int ZEROS = 16;
// KernelAt interpolates linearly between these entries.
constexpr int STEPS = 256;

// Blackman-windowed sinc over [0, ZEROS] crossings, tabulated once: the trigonometry per tap
// would otherwise dominate converting a whole voice line.
const std::array<float, ZEROS * STEPS + 2>& Kernel() {
    // Built on the first call and shared by all later ones.
    static const auto table = [] {
        std::array<float, ZEROS * STEPS + 2> t{};
        for (std::size_t i = 0; i < t.size(); ++i) {
            const double x = static_cast<double>(i) / STEPS;
            // The last two entries stay zero: index 4096 is the window's end at 16 crossings, and
            // 4097 lets KernelAt read i + 1 there.
            if (x >= ZEROS) continue;
            const double sinc = x == 0.0 ? 1.0 : std::sin(std::numbers::pi * x) / (std::numbers::pi * x);
            const double u = x / ZEROS;
            const double window =
                0.42 + 0.5 * std::cos(std::numbers::pi * u) + 0.08 * std::cos(2 * std::numbers::pi * u);
            t[i] = static_cast<float>(sinc * window);
        }
        return t;
    }();
    return table;
}

float KernelAt(double crossings) {
    const double x = std::abs(crossings) * STEPS;
    const auto i = static_cast<std::size_t>(x);
    const auto& table = Kernel();
    // ByStep rounds its half-width up, so it may ask slightly beyond the window, where the weight
    // is zero.
    if (i + 1 >= table.size()) return 0.0f;
    const float frac = static_cast<float>(x - static_cast<double>(i));
    return table[i] + frac * (table[i + 1] - table[i]);
}

}  // namespace

Signal ByStep(const Signal& input, double step, std::size_t outLength) {
    Signal out(outLength, 0.0f);
    // Reading faster than the input rate widens the kernel. At step 2 the cutoff is 0.5 and 32
    // samples on each side count; at step 1 or below it is 1.0 and 16 do.
    const double cutoff = std::min(1.0, 1.0 / step);
    const int half = static_cast<int>(std::ceil(ZEROS / cutoff));
    const auto size = static_cast<long>(input.size());
    for (std::size_t i = 0; i < outLength; ++i) {
        const double position = static_cast<double>(i) * step;
        const long centre = static_cast<long>(std::floor(position));
        double sum = 0.0;
        // The indices are signed because centre - half + 1 is negative near the start; an unsigned
        // type would wrap round.
        for (long k = std::max(0L, centre - half + 1); k <= std::min(size - 1, centre + half); ++k)
            sum +=
                input[static_cast<std::size_t>(k)] * KernelAt(cutoff * (position - static_cast<double>(k)));
        // A kernel stretched by 1 / cutoff sums to about 1 / cutoff, so this brings the level
        // back.
        out[i] = static_cast<float>(sum * cutoff);
    }
    return out;
}

Signal ConvertRate(const Signal& input, int fromRate, int toRate) {
    if (fromRate == toRate) return input;
    const double step = static_cast<double>(fromRate) / toRate;
    // Going from 22050 to 44100 Hz gives step 0.5, so 1000 samples become 2000.
    const auto length = static_cast<std::size_t>(std::ceil(static_cast<double>(input.size()) / step));
    return ByStep(input, step, length);
}

Signal ChangeSpeed(const Signal& input, double semitones) {
    // Twelve semitones down give step 0.5 and twice the length; twelve up give step 2 and half of
    // it.
    const double step = std::pow(2.0, semitones / 12.0);
    const auto length = static_cast<std::size_t>(std::ceil(static_cast<double>(input.size()) / step));
    return ByStep(input, step, length);
}

}  // namespace soundgen::resample
