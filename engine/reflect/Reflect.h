#pragma once
// Registration of types that data may name. In a component's .cpp:
//
//   HORDA_REFLECT_COMPONENT(engine::Rigidbody, "Rigidbody", engine::Component) {
//       type.Field("mass", &engine::Rigidbody::mass);
//       type.Method("WakeUp", &engine::Rigidbody::WakeUp);
//   }
//   HORDA_REFLECT_ENUM(engine::ForceMode, "ForceMode", {{"Force", engine::ForceMode::Force}, ...});
//   HORDA_REFLECT_STRUCT(game::GunInfo, "GunInfo") { type.Field("damage", &game::GunInfo::damage); }
//
// Registration runs from a static initialiser, so the library holding it must be linked
// whole (horda_link_whole) or the linker drops it. Fields must be reachable from a free
// function (public members). Field types are listed in Codec.h.

#include "engine/reflect/Codec.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/reflect/TypeRegistry.h"

#define HORDA_REFLECT_CAT_INNER(a, b) a##b
#define HORDA_REFLECT_CAT(a, b) HORDA_REFLECT_CAT_INNER(a, b)

/// Registers component `Type` as `Name` (a string) deriving from registered `Base`; the
/// braces that follow are the body, where `type` is a TypeBuilder<Type>.
#define HORDA_REFLECT_COMPONENT(Type, Name, Base)                                                         \
    static void HORDA_REFLECT_CAT(hordaReflectBody_, __LINE__)(::engine::TypeBuilder<Type> & type);       \
    [[maybe_unused]] static const bool HORDA_REFLECT_CAT(hordaReflectRegistered_, __LINE__) =             \
        ::engine::detail::RegisterComponent<Type, Base>(Name,                                             \
                                                        &HORDA_REFLECT_CAT(hordaReflectBody_, __LINE__)); \
    static void HORDA_REFLECT_CAT(hordaReflectBody_,                                                      \
                                  __LINE__)([[maybe_unused]] ::engine::TypeBuilder<Type> & type)

/// Registers a plain data struct (data assets, struct-valued fields); body as for components.
#define HORDA_REFLECT_STRUCT(Type, Name)                                                               \
    static void HORDA_REFLECT_CAT(hordaReflectBody_, __LINE__)(::engine::TypeBuilder<Type> & type);    \
    [[maybe_unused]] static const bool HORDA_REFLECT_CAT(hordaReflectRegistered_, __LINE__) =          \
        ::engine::detail::RegisterStruct<Type>(Name, &HORDA_REFLECT_CAT(hordaReflectBody_, __LINE__)); \
    static void HORDA_REFLECT_CAT(hordaReflectBody_,                                                   \
                                  __LINE__)([[maybe_unused]] ::engine::TypeBuilder<Type> & type)

/// Registers an enum with its names: HORDA_REFLECT_ENUM(Type, "Name", {{"A", Type::A}, ...});
#define HORDA_REFLECT_ENUM(Type, Name, ...)                                             \
    [[maybe_unused]] static const bool HORDA_REFLECT_CAT(hordaReflectEnum_, __LINE__) = \
        ::engine::detail::RegisterEnum<Type>(Name, std::vector<std::pair<const char*, Type>> __VA_ARGS__)
