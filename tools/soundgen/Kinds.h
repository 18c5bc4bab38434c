#pragma once
// The generators, one per kind of sound, each in its own source file. Each turns a recipe's
// parameters into a raw signal (any level, any length) that Finish then cleans up. A bad
// parameter is recorded in `params` and reported once the generator returns.

#include <cstdint>

#include "engine/core/Result.h"
#include "tools/soundgen/GenerateOptions.h"
#include "tools/soundgen/Params.h"
#include "tools/soundgen/Signal.h"

namespace soundgen::kinds {

/// Everything a generator gets.
struct Input {
    const Params& params;
    std::uint64_t seed;
    const GenerateOptions& options;

    /// A seed for layer `salt`, independent of every other layer's.
    std::uint64_t SeedFor(std::uint64_t salt) const;
    /// Silence as long as the "duration" parameter says (seconds, within the clip limit).
    Signal Buffer(double fallbackSeconds) const;
};

/// A gun's report: supersonic crack, muzzle blast, chest thump, optional action noise and
/// rocket whoosh, room tail.
engine::Result<Signal> Gunshot(const Input& in);
/// A flat, sharp smack of rubber on skin: a thrown slipper.
engine::Result<Signal> Slap(const Input& in);
/// A timed list of mechanical events: clicks, clunks, slides, rattles (reloads).
engine::Result<Signal> Mechanism(const Input& in);
/// Blast, low boom, rumble and falling debris.
engine::Result<Signal> Explosion(const Input& in);
/// One footstep: heel and toe on a surface, with grit and scuff.
engine::Result<Signal> Footstep(const Input& in);
/// A heavy blow: thump, body, smack, wet squelch, crack, debris and rumble.
engine::Result<Signal> Impact(const Input& in);
/// Key clacks, a bell ding, the drawer sliding out with its coins and the stop.
engine::Result<Signal> Register(const Input& in);
/// A creature's voice: glottal source through moving formants, syllable by syllable, with
/// roughness, growl and breath.
engine::Result<Signal> Creature(const Input& in);
/// Spoken text from the speech synthesiser, optionally made deep and rough.
engine::Result<Signal> Speech(const Input& in);

}  // namespace soundgen::kinds
