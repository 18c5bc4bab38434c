/*
 * Computes the coefficients of a second-order filter for the chosen response. Set can be called
 * between samples: it replaces the coefficients and leaves the running state alone.
 */
#include "tools/soundgen/Biquad.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/soundgen/Signal.h"

namespace soundgen {

void Biquad::Set(FilterType type, double frequency, double q, double gainDb) {
    // Staying below half the sample rate keeps w0 under pi, so its sine, and with it alpha, is
    // positive.
    const double f = std::clamp(frequency, 10.0, 0.45 * SAMPLE_RATE);
    const double w0 = 2.0 * std::numbers::pi * f / SAMPLE_RATE;
    const double cosw = std::cos(w0);
    // The floor on q prevents a division by zero.
    const double alpha = std::sin(w0) / (2.0 * std::max(q, 0.05));
    // Divides by 40, not 20, because the PEAK gain at the centre is a * a: for +6 dB, a is about
    // 1.41 and the peak about 2.
    const double a = std::pow(10.0, gainDb / 40.0);
    double nb0 = 1, nb1 = 0, nb2 = 0, na0 = 1, na1 = 0, na2 = 0;
    switch (type) {
        case FilterType::LOWPASS:
            nb0 = (1 - cosw) / 2, nb1 = 1 - cosw, nb2 = (1 - cosw) / 2;
            na0 = 1 + alpha, na1 = -2 * cosw, na2 = 1 - alpha;
            break;
        case FilterType::HIGHPASS:
            nb0 = (1 + cosw) / 2, nb1 = -(1 + cosw), nb2 = (1 + cosw) / 2;
            na0 = 1 + alpha, na1 = -2 * cosw, na2 = 1 - alpha;
            break;
        case FilterType::BANDPASS:
            nb0 = alpha, nb1 = 0, nb2 = -alpha;
            na0 = 1 + alpha, na1 = -2 * cosw, na2 = 1 - alpha;
            break;
        case FilterType::PEAK:
            nb0 = 1 + alpha * a, nb1 = -2 * cosw, nb2 = 1 - alpha * a;
            na0 = 1 + alpha / a, na1 = -2 * cosw, na2 = 1 - alpha / a;
            break;
        case FilterType::LOWSHELF: {
            const double s = 2 * std::sqrt(a) * alpha;
            nb0 = a * ((a + 1) - (a - 1) * cosw + s);
            nb1 = 2 * a * ((a - 1) - (a + 1) * cosw);
            nb2 = a * ((a + 1) - (a - 1) * cosw - s);
            na0 = (a + 1) + (a - 1) * cosw + s;
            na1 = -2 * ((a - 1) + (a + 1) * cosw);
            na2 = (a + 1) + (a - 1) * cosw - s;
            break;
        }
    }
    // Process assumes a leading feedback coefficient of 1, so the others are scaled by it here.
    b0 = nb0 / na0, b1 = nb1 / na0, b2 = nb2 / na0, a1 = na1 / na0, a2 = na2 / na0;
}

}  // namespace soundgen
