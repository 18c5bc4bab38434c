#pragma once
// The one argument a method called from data may take.

#include <string>
#include <variant>

namespace engine {

class Object;

/// No argument, an int, a float, a string, a bool, or an object (a GameObject or a component;
/// a method wanting a component type gets the first such component on that object).
using MethodArgument = std::variant<std::monostate, int, float, std::string, bool, Object*>;

}  // namespace engine
