/*
 * Registers the label component and its alignment names for reflection.
 */
#include "engine/ui/Text.h"

#include "engine/reflect/Reflect.h"

// These strings are the names the enumerators are registered under, so a new enumerator needs its
// own entry here and renaming a string changes what data has to say.
HORDA_REFLECT_ENUM(engine::TextAnchor, "TextAnchor",
                   {{"UPPER_LEFT", engine::TextAnchor::UPPER_LEFT},
                    {"UPPER_CENTER", engine::TextAnchor::UPPER_CENTER},
                    {"UPPER_RIGHT", engine::TextAnchor::UPPER_RIGHT},
                    {"MIDDLE_LEFT", engine::TextAnchor::MIDDLE_LEFT},
                    {"MIDDLE_CENTER", engine::TextAnchor::MIDDLE_CENTER},
                    {"MIDDLE_RIGHT", engine::TextAnchor::MIDDLE_RIGHT},
                    {"LOWER_LEFT", engine::TextAnchor::LOWER_LEFT},
                    {"LOWER_CENTER", engine::TextAnchor::LOWER_CENTER},
                    {"LOWER_RIGHT", engine::TextAnchor::LOWER_RIGHT}});

// Lists only the fields Text declares; the color its constructor sets is inherited from Graphic.
HORDA_REFLECT_COMPONENT(engine::Text, "Text", engine::Graphic) {
    type.Field("text", &engine::Text::text);
    type.Field("font", &engine::Text::font);
    type.Field("fontSize", &engine::Text::fontSize);
    type.Field("alignment", &engine::Text::alignment);
}
