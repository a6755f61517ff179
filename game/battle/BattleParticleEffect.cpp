#include "game/battle/BattleParticleEffect.h"

#include "game/battle/load/BattleResourceTable.h"

#include "engine/core/Log.h"
#include "engine/core/Matrix44.h"
#include "engine/graphics/DrawContext.h"
#include "engine/graphics/MaterialSet.h"
#include "engine/graphics/TexturePack.h"
#include "engine/effect/EmParticle.h"
#include "engine/effect/EmParticleEngine.h"
#include "engine/effect/EmpImage.h"

namespace Vantor::Velk {

namespace {
constexpr const char* kBattleParticleEngineName = "ParticleEngine";
constexpr int32_t kEffectContainerFile = 3;
} // namespace

std::unique_ptr<BattleParticleEffect> BattleParticleEffect::Create(Kestra::EmParticleEngine* engine, uint8_t* image,
                                                                   size_t size, float scale, MaterialSet* materials) {
    if (engine == nullptr || image == nullptr || size == 0) {
        return nullptr;
    }
    std::unique_ptr<BattleParticleEffect> effect(new BattleParticleEffect());
    effect->m_engine = engine;
    effect->m_image = std::make_unique<Kestra::EmpImage>(image, size);
    if (!effect->m_image->IsValid()) {
        return nullptr;
    }
    if (materials != nullptr) {
        engine->RegisterResource(1, materials, effect->m_image.get());
        effect->m_materials = materials;
    }
    effect->m_particle = engine->CreateEffect(effect->m_image.get(), materials, 0, scale);
    if (effect->m_particle == nullptr) {
        return nullptr;
    }
    return effect;
}

std::unique_ptr<BattleParticleEffect> BattleParticleEffect::CreateOnImage(Kestra::EmParticleEngine* engine,
                                                                          const Kestra::EmpImage* image,
                                                                          MaterialSet* materials, float scale) {
    if (engine == nullptr || image == nullptr || !image->IsValid()) {
        return nullptr;
    }
    std::unique_ptr<BattleParticleEffect> effect(new BattleParticleEffect());
    effect->m_engine = engine;
    effect->m_particle = engine->CreateEffect(image, materials, 0, scale);
    if (effect->m_particle == nullptr) {
        return nullptr;
    }
    return effect;
}

BattleParticleEffect::~BattleParticleEffect() {
    if (m_particle != nullptr && m_engine != nullptr) {
        m_engine->DestroyEffect(m_particle);
    }
    if (m_materials != nullptr && m_engine != nullptr) {
        m_engine->UnregisterResource(m_materials, m_image.get());
    }
}

void BattleParticleEffect::Update() {
    m_engine->UpdateEffect(m_particle);
}

void BattleParticleEffect::Draw(Kestra::EmDrawContext* context) {
    if (context == nullptr) {
        return;
    }
    if (m_ownMaterials != nullptr) {
        context->currentTexturePack = m_ownTextures.get();
        context->currentMaterialSet = m_ownMaterials.get();
    }
    m_engine->DrawEffect(m_particle, context);
}

bool BattleParticleEffect::IsFinished() const {
    return m_particle->IsFinished();
}

void BattleParticleEffect::SetSpeed(float speed) {
    m_particle->SetSpeed(speed);
}

void BattleParticleEffect::SetScale(float scale) {
    m_particle->SetScale(scale);
}

void BattleParticleEffect::SetMatrix(const Matrix44& world, int moveSubtree) {
    m_particle->SetMatrix(world, moveSubtree);
}

std::unique_ptr<EffectObject> BattleParticleEffect::CreateFromTable(int32_t category, int32_t slot, int32_t effectId,
                                                                    float scale) {
    BattleResourceTable* table = BattleResourceTable::GetInstance();
    Kestra::EmParticleEngine* engine = Kestra::EmParticleEngineManager::GetInstance().FindEngine(kBattleParticleEngineName);
    if (table == nullptr || engine == nullptr) {
        return nullptr;
    }
    const uint8_t* item = nullptr;
    const uint8_t* materialSet = nullptr;
    const uint8_t* texturePack = nullptr;
    if (!table->FindEffectIds(category, slot, effectId, &item, &materialSet, &texturePack) || item == nullptr) {
        return nullptr;
    }
    // The item is read as an image reaching at most to the end of its container file.
    uint8_t* container = table->GetSlotFile(category, slot, kEffectContainerFile);
    const size_t containerSize = table->GetSlotFileSize(category, slot, kEffectContainerFile);
    if (container == nullptr || item < container || item >= container + containerSize) {
        return nullptr;
    }
    uint8_t* start = container + (item - container);
    // The table's texture item becomes a texture pack (reaching at most to the container's end);
    // the material set is registered with the item.
    EffectTexturePackPtr textures(TexturePack::Create());
    if (textures != nullptr && texturePack != nullptr && texturePack >= container &&
        texturePack < container + containerSize &&
        textures->Load(texturePack, containerSize - static_cast<size_t>(texturePack - container)) != 0) {
        LogPrint("Effect", "table effect %d/%d/%d: its textures could not all be made", category, slot, effectId);
    }
    EffectMaterialSetPtr materials(MaterialSet::Create());
    std::unique_ptr<BattleParticleEffect> effect =
        Create(engine, start, containerSize - static_cast<size_t>(item - container), scale, materials.get());
    if (effect != nullptr) {
        effect->m_ownTextures = std::move(textures);
        effect->m_ownMaterials = std::move(materials);
    }
    return effect;
}

} // namespace Vantor::Velk
