#pragma once
// The mouse cursor: locked to the window centre for mouse look (the mouse then reports
// only movement), and shown or hidden. The input system hands changes to its backend.

namespace engine {

enum class CursorLockMode { NONE, LOCKED, CONFINED };

/// Process-wide cursor state, applied by the input system at the start of each frame.
class Cursor {
public:
    /// LOCKED hides the pointer's movement limits and reports relative motion only.
    static void SetLockState(CursorLockMode mode) { lock = mode; }
    static CursorLockMode lockState() { return lock; }
    static void SetVisible(bool value) { shown = value; }
    static bool visible() { return shown; }

private:
    static inline CursorLockMode lock = CursorLockMode::NONE;
    static inline bool shown = true;
};

}  // namespace engine
