/*
 * Supplies the stored round record that the inherited Update polls and writes to the label.
 */
#include "game/ui/hud/RoundRecordDisplayer.h"

#include "engine/reflect/Reflect.h"
#include "game/core/SaveStatsRecord.h"

int RoundRecordDisplayer::Obj() {
    return SaveStatsRecord::GetRoundRecord();
}

HORDA_REFLECT_COMPONENT(RoundRecordDisplayer, "RoundRecordDisplayer", engine::Component) {}
