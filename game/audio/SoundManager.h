#pragma once
// The game's one table of sound effects. Every sound the game code makes goes through
// PlaySound with one of the names below; the clips are loaded once, when the manager is
// created, so playing one never touches the disk or the heap.

#include <array>
#include <memory>
#include <string_view>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class SoundManager : public engine::Component {
public:
    using Clip = std::shared_ptr<engine::AudioClip>;

    /// Number of names (and clips) in the table.
    static constexpr int SOUND_COUNT = 54;
    /// Settings-store keys of the two volumes, floats from 0 to 1, 1 when never set.
    static constexpr std::string_view MASTER_VOLUME_KEY = "masterVolume";
    static constexpr std::string_view EFFECTS_VOLUME_KEY = "effectsVolume";

    // The clips, shared by every instance and filled when a manager is created. A clip
    // whose resource is missing stays null, and its name then plays nothing.
    static inline Clip eleGostaSound;
    static inline Clip tomeSound;
    static inline Clip uiSound;
    static inline Clip brontalBemVindo;
    static inline Clip brontalVence;
    static inline Clip brontalAttack1;
    static inline Clip brontalAttack2;
    static inline Clip brontalAttack3;
    static inline Clip brontalBigAttack1;
    static inline Clip brontalBigAttack2;
    static inline Clip brontalBigAttack3;
    static inline Clip brontalBigAttack4;
    static inline Clip brontalHit1;
    static inline Clip brontalHit2;
    static inline Clip brontalHit3;
    static inline Clip brontalTaunt1;
    static inline Clip brontalTaunt2;
    static inline Clip brontalPasso1;
    static inline Clip brontalPasso2;
    static inline Clip brontalPasso3;
    static inline Clip brontalPasso4;
    static inline Clip smashChao;
    static inline Clip tiroAssault1;
    static inline Clip tiroPistola1;
    static inline Clip tiroBazuka1;
    static inline Clip explosao1;
    static inline Clip step1;
    static inline Clip step2;
    static inline Clip step3;
    static inline Clip step4;
    static inline Clip step5;
    static inline Clip recarregaPisolta1;
    static inline Clip recarregaPisoltaFinal1;
    static inline Clip recarregaAssault1;
    static inline Clip recarregaAssaultFinal1;
    static inline Clip recarregaBazuka1;
    static inline Clip chineloShot;
    static inline Clip cashRegister;
    static inline Clip zAttack1;
    static inline Clip zAttack2;
    static inline Clip zAttack3;
    static inline Clip zAttack4;
    static inline Clip zAttack5;
    static inline Clip zPersegue1;
    static inline Clip zPersegue2;
    static inline Clip zPersegue3;
    static inline Clip zPersegue4;
    static inline Clip zPersegue5;
    static inline Clip zPersegue6;
    static inline Clip zPersegue7;
    static inline Clip zPersegue8;
    static inline Clip zPersegue9;
    static inline Clip zPersegue10;
    static inline Clip boomEffect;

    /// The source on the last created manager's object; used when a caller gives none.
    static inline engine::Ref<engine::AudioSource> audioSrc;

    /// One row of the table: the name callers pass, the clip field it plays, and the
    /// resource name the clip is loaded from.
    struct Entry {
        std::string_view name;
        Clip* clip;
        std::string_view resource;
    };
    /// The whole table, in load order.
    static const std::array<Entry, SOUND_COUNT>& Table();
    /// The clip field a name plays, or null for a name outside the table (exact match:
    /// case, spaces and digits as written).
    static Clip* Find(std::string_view name);

    /// Plays the clip of `clip` once, as a one-shot over whatever `src` already plays, at
    /// that source's position and settings; with no source (or a removed one) on the
    /// shared `audioSrc`. A name outside the table plays nothing.
    static void PlaySound(std::string_view clip, engine::Ref<engine::AudioSource> src = nullptr);

    /// The stored volumes (1 when never set).
    static float GetMasterVolume();
    static float GetEffectsVolume();
    /// Store a volume (clamped to 0..1) and apply it to the running audio at once.
    static void SetMasterVolume(float value);
    static void SetEffectsVolume(float value);
    /// Applies the stored volumes to the running audio: the master at the listener,
    /// the effects volume to every source.
    static void ApplyVolumes();

    /// Loads the table's clips, takes this object's source as the shared one, applies the volumes.
    void Awake() override;
    /// Each press of crouch booms.
    void Update() override;

    /// Scene-callable forms of the volume setters (settings sliders).
    void ChangeMasterVolume(float value) { SetMasterVolume(value); }
    void ChangeEffectsVolume(float value) { SetEffectsVolume(value); }
};
