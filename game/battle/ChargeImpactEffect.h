#pragma once
// The flash of a stopped clash gauge: a normal impact and a perfect impact, each a particle effect
// kept outside the effect manager in a standalone instance record. Both packages are loaded once;
// PlayNormal or PlayPerfect starts one, Update steps it every frame and Draw draws it as an overlay
// through a fixed camera, so it looks the same whatever the battle camera does. There is at most
// one: the clash duel (or the tutorial duel) makes it when the slot is empty and destroys it with
// itself. Game thread only.

#include "game/render/EffectManager.h"

#include <cstdint>
#include <memory>

namespace Vantor {
class Camera;
namespace Kestra {
class EmDrawContext;
class EmpImage;
} // namespace Kestra
} // namespace Vantor

namespace Vantor::Velk {

class ChargeImpactEffect {
public:
    static constexpr const char* kNormalPackagePath = "resource/Battle/sys/effect/chargeimpact/EF_SYS_JUST_NRM.eepk";
    static constexpr const char* kPerfectPackagePath = "resource/Battle/sys/effect/chargeimpact/EF_SYS_JUST_PFT.eepk";

    enum Variant : int32_t { kNone = -1, kNormal = 0, kPerfect = 1 };
    // Bit of a record's flags: its effect finished (the effect is destroyed at the same update).
    static constexpr uint32_t kRecordFinished = 0x1;

    // The one effect, or null.
    static ChargeImpactEffect* GetInstance();
    // A new effect that fills the empty slot, or null when the slot already holds one. The caller
    // owns it; its destruction empties the slot.
    static std::unique_ptr<ChargeImpactEffect> CreateInstance();

    // Loads both packages (a package that cannot be used leaves its variant without data) and binds
    // each record's material set to both variants' data. Does not take the slot.
    ChargeImpactEffect();
    ~ChargeImpactEffect();
    ChargeImpactEffect(const ChargeImpactEffect&) = delete;
    ChargeImpactEffect& operator=(const ChargeImpactEffect&) = delete;

    // Perfect record, then normal record: destroys the effect, unbinds the material set from both
    // data, releases the files, material set and texture pack. Both data become null. Idempotent.
    void Destroy();
    // Selects the variant and starts its effect unless it has no data or its effect still plays.
    void PlayNormal();
    void PlayPerfect();
    // Places and advances the current variant's effect; a finished effect (or one whose life ran
    // out) is destroyed.
    void Update();
    // Draws the current variant's effect through the fixed overlay camera, borrowing the scene
    // camera and giving it back unchanged.
    void Draw(Kestra::EmDrawContext* context);

    int32_t GetVariant() const { return m_variant; }
    EffectInstance& GetRecord(int32_t variant) { return variant == kPerfect ? *m_perfect : m_normal; }
    const Kestra::EmpImage* GetData(int32_t variant) const {
        return (variant == kPerfect ? m_perfectData : m_normalData).get();
    }

    // The camera Draw borrows; by default the shared default camera of the game root. Tests and the
    // battle may install another source (null restores the default).
    using CameraSource = Camera* (*)();
    static void SetCameraSource(CameraSource source);

private:
    void Play(int32_t variant);
    static void UpdateMatrix(EffectInstance& record);
    static void Load(EffectInstance& record, const char* path, const Vector4& scale,
                     std::unique_ptr<Kestra::EmpImage>* data);
    void BindMaterials(EffectInstance& record, bool bind);
    void DestroyRecord(EffectInstance& record);

    EffectInstance m_normal;
    std::unique_ptr<EffectInstance> m_perfect;
    int32_t m_variant = kNone;
    std::unique_ptr<Kestra::EmpImage> m_normalData;
    std::unique_ptr<Kestra::EmpImage> m_perfectData;
};

} // namespace Vantor::Velk
