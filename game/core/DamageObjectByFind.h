#pragma once
// A damage object that finds its target by tag or by name when it is created.

#include <string>

#include "game/core/DamageObject.h"

enum class SEARCHTYPE { TAG = 0, NAME = 1 };

class DamageObjectByFind : public DamageObject {
public:
    SEARCHTYPE searchType = SEARCHTYPE::TAG;
    std::string searchString;

    void Awake() override;
};
