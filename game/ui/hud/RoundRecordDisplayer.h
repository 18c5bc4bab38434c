#pragma once
// The best-round label: shows the stored record every frame (0 when none is stored).

#include "game/ui/hud/TextDisplayer.h"

class RoundRecordDisplayer : public TextDisplayer<int> {
protected:
    int Obj() override;
};
