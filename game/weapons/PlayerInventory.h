#pragma once
// What the player carries: three gun slots, the selected gun and one ammunition reserve
// per bullet type. It sits on the player's root object, and the rest of the game finds
// the player through it (PlayerInventory::Singleton()->gameObject()).

#include <array>
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/EventList.h"
#include "engine/core/Ref.h"
#include "engine/scene/TemplateRef.h"
#include "game/weapons/BULLETTYPE.h"
#include "game/weapons/GunShooterData.h"

class PlayerInventory : public engine::Component {
public:
    static constexpr int gunSlots = 3;
    static constexpr int ammoSlots = static_cast<int>(BULLETTYPE::NumberOfTypes);

    /// Cached instance for Singleton.
    static inline engine::Ref<PlayerInventory> Instance;
    /// The cached instance, or the first active PlayerInventory of the scene (then cached); null when none.
    static PlayerInventory* Singleton();

    /// The guns carried; an empty slot holds null. Only the selected gun's object is active.
    std::array<engine::Ref<GunShooterData>, gunSlots> gunSlot{};
    /// The selected gun, or null.
    engine::Ref<GunShooterData> activeGun;
    /// Reserves indexed by bullet type: assault, special, wonder, oncePerUse.
    std::array<std::int32_t, ammoSlots> ammoAmount{60, 15, 1, 0};
    /// Number of guns carried (the non-empty slots).
    std::int32_t gunAmmount = 0;
    /// A gun drop whose gun the player holds from the start, in slot 1 with a full magazine;
    /// none starts empty-handed.
    engine::TemplateRef startingGun;
    /// Raised after a gun has been selected.
    engine::EventList<> onSelectedGun;
    /// Raised with the gun about to be dropped, before it is removed.
    engine::EventList<GunShooterData*> onDroppedGun;

    /// Takes the starting gun, if any and nothing is carried yet.
    void Start() override;
    /// The drop step (Drop) every frame.
    void Update() override;
    void OnDestroy() override;

    GunShooterData* GetActiveGun() const { return activeGun.Get(); }
    void SetActiveGun(GunShooterData* gun) { activeGun = gun; }
    std::int32_t GetGunAmmount() const { return gunAmmount; }
    void SetGunAmmount(std::int32_t value) { gunAmmount = value; }

    /// Always 4.
    int AmmoSlots() const { return ammoSlots; }
    /// The reserves themselves; index them by bullet type and only read.
    const std::array<std::int32_t, ammoSlots>& GetAmmoAmount() const { return ammoAmount; }
    /// Adds `amount` (may be negative, no bounds) to reserve `index` (0 to 3) and refreshes the HUD
    /// ammunition.
    void GetAmmo(int index, int amount);
    void GetAmmo(BULLETTYPE type, int amount) { GetAmmo(BulletTypeIndex(type), amount); }
    /// Takes `amount` from reserve `ammoIndex` (no lower bound); other indices do nothing. No HUD refresh.
    void LoseAmmo(int ammoIndex, int amount);

    /// Selects the gun of slot `index` (0 to 2): activates its object, deactivates the others,
    /// shows its icon and raises onSelectedGun. Empty slots, the selected one and indices above 2 do nothing.
    void SelectGun(int index);
    /// Puts a newly picked-up gun (an object carrying a GunShooter) into the first free slot
    /// and selects it; a full inventory leaves `g` untouched.
    void AllocateGunSlot(engine::GameObject& g);
    /// Removes the selected gun from the slots and the scene, then selects another. Needs a selected gun.
    void SafeDestroyActiveGun();
    /// Index of the first slot holding `gun`, or -1; null matches the first empty slot.
    int GetGunSlotIndex(const GunShooterData* gun) const;

    /// Drops the selected gun on the drop control: its drop item, with its magazine, at the player's feet.
    void Drop();

private:
    void RefreshHudAmmo() const;
};
