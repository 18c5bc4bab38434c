#pragma once
// Bullet: a read-only data asset describing one projectile kind, shared by every gun
// that fires it. Data: {"type": "Bullet", "fields": {"template": "...", "bulletType": "assault"}}.

#include "engine/scene/TemplateRef.h"
#include "game/weapons/BULLETTYPE.h"

struct Bullet {
    using BULLETTYPE = ::BULLETTYPE;

    /// The projectile object created for each shot (a flying bullet, a beam, or both).
    /// Named "template" in data; `template` itself is a C++ keyword.
    engine::TemplateRef bulletTemplate;
    /// The ammunition kind, which picks the reserve the gun reloads from.
    BULLETTYPE bulletType = BULLETTYPE::assault;

    const engine::TemplateRef& GetTemplate() const { return bulletTemplate; }
    BULLETTYPE GetBulletType() const { return bulletType; }
};
