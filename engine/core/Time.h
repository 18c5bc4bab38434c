#pragma once
// Frame and physics time, as the runtime advances it. All values in seconds.

#include <cstdint>

namespace engine {

class Runtime;

/// The clocks of the running frame. Read anywhere on the main thread; the runtime writes them.
class Time {
public:
    /// Scaled duration of this frame; inside a fixed step, the fixed step.
    static float deltaTime() { return inFixedStep ? fixedStep : scaledDelta; }
    /// Duration of this frame ignoring the time scale.
    static float unscaledDeltaTime() { return unscaledDelta; }
    /// Game time of the current frame, in seconds; inside a fixed step, that step's time.
    static float time() { return static_cast<float>(inFixedStep ? fixedTimeNow : gameTime); }
    /// Game time at the last fixed step.
    static float fixedTime() { return static_cast<float>(fixedTimeNow); }
    /// Time since start ignoring the time scale (sum of unscaled frame times).
    static float unscaledTime() { return static_cast<float>(realTime); }
    /// Real time since start: the sum of unscaled frame times, so headless runs stay reproducible.
    static float realtimeSinceStartup() { return static_cast<float>(realTime); }
    /// Length of one fixed step (0.02 s by default).
    static float fixedDeltaTime() { return fixedStep; }
    static void SetFixedDeltaTime(float seconds);
    /// Multiplier from real to game time; 0 stops game time and every fixed step.
    static float timeScale() { return scale; }
    static void SetTimeScale(float value);
    /// Largest unscaled delta one frame may take (long stalls do not explode physics).
    static float maximumDeltaTime() { return maxDelta; }
    static void SetMaximumDeltaTime(float seconds);
    /// Frames completed since the runtime started.
    static std::uint64_t frameCount() { return frames; }
    /// True while fixed steps run.
    static bool InFixedStep() { return inFixedStep; }
    /// True while the runtime is inside Step (false between frames, e.g. during a scene load).
    static bool InsideFrame() { return insideFrame; }

    /// Game time as a double, for routines and anything that must not drift.
    static double timeAsDouble() { return inFixedStep ? fixedTimeNow : gameTime; }
    static double realtimeAsDouble() { return realTime; }

private:
    friend class Runtime;
    static void ResetClocks();

    static inline float scaledDelta = 0.0f;
    static inline float unscaledDelta = 0.0f;
    static inline double gameTime = 0.0;
    static inline double fixedTimeNow = 0.0;
    static inline double realTime = 0.0;
    static inline float fixedStep = 0.02f;
    static inline float scale = 1.0f;
    static inline float maxDelta = 1.0f / 3.0f;
    static inline std::uint64_t frames = 0;
    static inline bool inFixedStep = false;
    static inline bool insideFrame = false;
};

}  // namespace engine
