/*
 * Gives the base validation pass its reference check, which refuses every id as unknown.
 */
#include "engine/reflect/CheckContext.h"

#include <utility>

namespace engine {

CheckContext::CheckContext(std::string fileName) : JsonReader(std::move(fileName)) {}

bool CheckContext::CheckReference(const RefQuery& query) {
    return Fail("no object with id \"" + std::string(query.object) + "\"");
}

}  // namespace engine
