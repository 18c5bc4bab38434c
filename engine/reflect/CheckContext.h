#pragma once
// CheckContext: the validation pass over one data file. Codecs check JSON values with it
// before anything is built; as a JsonReader it knows the pointer of the value being checked,
// so every error reads "<file>: <pointer>: <reason>". The first error wins.

#include <string>

#include "engine/reflect/JsonReader.h"
#include "engine/reflect/RefQuery.h"

namespace engine {

class CheckContext : public JsonReader {
public:
    /// `file` is the asset-relative name used in messages ("scenes/level1.json").
    explicit CheckContext(std::string file);

    /// Checks that a reference names something of this file that fits; records the error.
    /// The base context knows no objects, so every reference fails (data assets have none).
    virtual bool CheckReference(const RefQuery& query);
};

}  // namespace engine
