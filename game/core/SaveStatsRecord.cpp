/*
 * Maps each statistic to a key in the settings store, and keeps no copy of its own. Touch-layout
 * keys are built from the control's name, so renaming a control loses its saved layout.
 */
#include "game/core/SaveStatsRecord.h"

#include "engine/platform/SettingsStore.h"

namespace {
engine::SettingsStore& Store() {
    // The store must exist before any function here is called.
    return *engine::SettingsStore::Instance();
}

// "Fire" with "_pos_x" reads the key "Fire_pos_x"; callers compare the result with NOT_STORED.
float ReadFloat(const std::string& name, const char* suffix) {
    // The touch layout reads these every frame while dragging; one small string per read
    // is the price of keys that are the control's name plus a suffix.
    return Store().GetFloat(name + suffix, SaveStatsRecord::NOT_STORED);
}
}  // namespace

void SaveStatsRecord::SaveRoundRecord(int record) {
    // Overwrites the record even with a lower round, unlike RaiseRoundRecord.
    Store().SetInt("roundRecord", record);
}
int SaveStatsRecord::RaiseRoundRecord(int round) {
    return Store().RaiseInt("roundRecord", round);
}
int SaveStatsRecord::GetRoundRecord() {
    // 0 stands for no record yet, and Leaderboards does not post it.
    return Store().GetInt("roundRecord", 0);
}
void SaveStatsRecord::SaveMouseSense(float sense) {
    Store().SetFloat("mouseSense", sense);
}
float SaveStatsRecord::GetMouseSense() {
    return Store().GetFloat("mouseSense", 1.0f);
}

void SaveStatsRecord::SaveButtonPos(float x, float y, const std::string& name) {
    Store().SetFloat(name + "_pos_x", x);
    Store().SetFloat(name + "_pos_y", y);
}
float SaveStatsRecord::GetButtonPosX(const std::string& name) {
    return ReadFloat(name, "_pos_x");
}
float SaveStatsRecord::GetButtonPosY(const std::string& name) {
    return ReadFloat(name, "_pos_y");
}

void SaveStatsRecord::SaveButtonScale(float x, float y, const std::string& name) {
    Store().SetFloat(name + "_scale_x", x);
    Store().SetFloat(name + "_scale_y", y);
}
float SaveStatsRecord::GetButtonScaleX(const std::string& name) {
    return ReadFloat(name, "_scale_x");
}
float SaveStatsRecord::GetButtonScaleY(const std::string& name) {
    return ReadFloat(name, "_scale_y");
}
