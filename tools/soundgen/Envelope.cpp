/*
 * Gain shapes as pure functions of time, with no state between calls, so a caller may evaluate
 * them at any t.
 */
#include "tools/soundgen/Envelope.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace soundgen::envelope {
namespace {

double RaisedCosine(double u) {
    return 0.5 - 0.5 * std::cos(std::numbers::pi * std::clamp(u, 0.0, 1.0));
}

double AdsrHeld(double t, double attack, double decay, double sustain) {
    if (t < attack) return attack > 0.0 ? t / attack : 1.0;
    if (decay <= 0.0) return sustain;
    // `decay` is a time constant, not a duration: with sustain 0.5, the level one decay after the
    // attack is about 0.68.
    return sustain + (1.0 - sustain) * std::exp(-(t - attack) / decay);
}

}  // namespace

double Percussive(double t, double attack, double decay) {
    if (t < 0.0) return 0.0;
    if (t < attack) return t / attack;
    return decay > 0.0 ? std::exp(-(t - attack) / decay) : 0.0;
}

double Swell(double t, double length, double attack, double release) {
    if (t < 0.0 || t > length) return 0.0;
    double gain = 1.0;
    if (attack > 0.0 && t < attack) gain = RaisedCosine(t / attack);
    const double left = length - t;
    // Taking the smaller gain lets attack and release overlap in a short sound without a jump.
    if (release > 0.0 && left < release) gain = std::min(gain, RaisedCosine(left / release));
    return gain;
}

double Adsr(double t, double attack, double decay, double sustain, double hold, double release) {
    if (t < 0.0) return 0.0;
    if (t < hold) return AdsrHeld(t, attack, decay, sustain);
    // The release starts from the level reached at `hold`, even mid-attack: attack 0.2 and hold
    // 0.1 fade from 0.5.
    const double level = AdsrHeld(hold, attack, decay, sustain);
    if (release <= 0.0) return 0.0;
    return std::max(0.0, level * (1.0 - (t - hold) / release));
}

}  // namespace soundgen::envelope
