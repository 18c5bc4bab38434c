#pragma once
// Amplitude shapes shared by every layer.

namespace soundgen::envelope {

/// Linear rise over `attack` seconds, then exponential decay with time constant `decay`;
/// 0 before t = 0.
double Percussive(double t, double attack, double decay);

/// A held note of `length` seconds: raised-cosine rise over `attack`, flat, raised-cosine fall
/// over `release` ending exactly at `length`; 0 outside [0, length].
double Swell(double t, double length, double attack, double release);

/// Classic attack-decay-sustain-release for a note released at `hold` seconds; the release
/// falls linearly from the level reached at `hold`.
double Adsr(double t, double attack, double decay, double sustain, double hold, double release);

}  // namespace soundgen::envelope
