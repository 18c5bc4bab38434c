#pragma once
// The game's only persistent data: best round, look sensitivity and the touch layout,
// kept in the engine's settings store (which writes itself to disk at the end of the frame).

#include <limits>
#include <string>

class SaveStatsRecord {
public:
    /// What a touch-layout read returns when nothing is stored for the control.
    static constexpr float NOT_STORED = std::numeric_limits<float>::max();

    static void SaveRoundRecord(int record);
    static int GetRoundRecord();
    /// Keeps the greater of `round` and the record in the file (another copy of the game may
    /// have set it); never lowers it. Returns the record.
    static int RaiseRoundRecord(int round);
    static void SaveMouseSense(float sense);
    static float GetMouseSense();
    /// Writes name + "_pos_x", then name + "_pos_y".
    static void SaveButtonPos(float x, float y, const std::string& name);
    static float GetButtonPosX(const std::string& name);
    static float GetButtonPosY(const std::string& name);
    /// Writes name + "_scale_x", then name + "_scale_y".
    static void SaveButtonScale(float x, float y, const std::string& name);
    static float GetButtonScaleX(const std::string& name);
    static float GetButtonScaleY(const std::string& name);
};
