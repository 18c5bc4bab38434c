#pragma once
// Second-order filter section (the usual audio cookbook shapes), used for tone shaping,
// resonant sweeps and formants.

namespace soundgen {

/// Response of a Biquad.
enum class FilterType { LOWPASS, HIGHPASS, BANDPASS, PEAK, LOWSHELF };

/// One biquad section in transposed direct form II. Retuning keeps the state, so a filter
/// can sweep while it runs without clicking.
class Biquad {
public:
    Biquad() = default;
    Biquad(FilterType type, double frequency, double q, double gainDb = 0.0) {
        Set(type, frequency, q, gainDb);
    }

    /// Retunes: `frequency` in Hz (kept inside the audible band), `q` the resonance, `gainDb`
    /// for PEAK and LOWSHELF. BANDPASS has unit gain at its centre.
    void Set(FilterType type, double frequency, double q, double gainDb = 0.0);
    /// Filters one sample.
    float Process(float x) {
        const double y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return static_cast<float>(y);
    }

private:
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    double z1 = 0, z2 = 0;
};

}  // namespace soundgen
