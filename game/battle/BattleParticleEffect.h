#pragma once
// The effect object of a battle effect made from a table entry: an effect data image of the battle
// resource table's effect container played by the game's particle engine. The effect manager owns
// it; its destruction destroys the engine's effect. Game thread only.

#include "game/render/EffectFile.h"
#include "game/render/EffectObject.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace Vantor {
class MaterialSet;
class TexturePack;
} // namespace Vantor

namespace Vantor::Kestra {
class EmParticle;
class EmParticleEngine;
class EmpImage;
} // namespace Vantor::Kestra

namespace Vantor::Velk {

class BattleParticleEffect : public EffectObject {
public:
    // The effect of the image bytes (not owned: they live in the battle resource table or an effect
    // package's part), or null when the engine is missing, the image is not valid or the engine makes
    // no effect. With a material set the image is registered with the engine under it (type 1) and
    // unregistered when the effect goes; the set must outlive the effect.
    static std::unique_ptr<BattleParticleEffect> Create(Kestra::EmParticleEngine* engine, uint8_t* image, size_t size,
                                                        float scale, MaterialSet* materials = nullptr);
    // The effect of an image that the caller owns and keeps registered with the engine (a standalone
    // effect binds its material set once, not per effect), played with the material set; null when
    // the engine or image is missing or the engine makes no effect. Both must outlive the effect.
    static std::unique_ptr<BattleParticleEffect> CreateOnImage(Kestra::EmParticleEngine* engine,
                                                               const Kestra::EmpImage* image, MaterialSet* materials,
                                                               float scale);
    ~BattleParticleEffect() override;

    void Update() override;
    void Draw(Kestra::EmDrawContext* context) override;
    bool IsFinished() const override;
    void SetSpeed(float speed) override;
    void SetScale(float scale) override;
    void SetMatrix(const Matrix44& world, int moveSubtree) override;

    Kestra::EmParticle* GetParticle() const { return m_particle; }
    // The texture pack and material set a table effect owns (null for effects of package parts,
    // whose part owns them).
    TexturePack* GetTextures() const { return m_ownTextures.get(); }
    MaterialSet* GetMaterials() const { return m_ownMaterials.get(); }

    // The table effect factory the battle installs on the effect manager: the effect item that the
    // battle resource table names for (category, slot, effect id as the variant), played by the
    // particle engine "ParticleEngine" with a texture pack of the table's texture item and a material
    // set registered with the item; the effect draws with both. Null when any of these is missing.
    static std::unique_ptr<EffectObject> CreateFromTable(int32_t category, int32_t slot, int32_t effectId, float scale);

private:
    BattleParticleEffect() = default;

    EffectTexturePackPtr m_ownTextures;
    EffectMaterialSetPtr m_ownMaterials;
    Kestra::EmParticleEngine* m_engine = nullptr;
    std::unique_ptr<Kestra::EmpImage> m_image;
    Kestra::EmParticle* m_particle = nullptr;
    MaterialSet* m_materials = nullptr; // registered with the image
};

} // namespace Vantor::Velk
