#pragma once
// How a bullet's hit hands values to the object it hit. The meaning and order of the
// values are agreed between the one caller and the one implementer of each pair; the
// poison, for instance, sends its tick interval, its lifetime and its damage as floats.

#include <any>
#include <span>

class IBulletInitializer {
public:
    virtual ~IBulletInitializer() = default;
    /// `objs` lives only for the call; copy what must be kept.
    virtual void Initialize(std::span<const std::any> objs) = 0;
};
