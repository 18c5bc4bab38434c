#pragma once
// The rotation an object template gives its root, for creating an item somewhere else
// while keeping the orientation its author gave it.

#include "engine/core/Math.h"
#include "engine/scene/TemplateRef.h"

/// The root rotation of `templ` (following template bases), identity when none is set.
engine::Quaternion TemplateRotation(const engine::TemplateRef& templ);
