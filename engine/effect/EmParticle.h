#pragma once
// One played effect: what the engine's CreateEffect returns and the game moves, updates, draws and
// destroys. It owns one runtime per root node of its effect data and keeps its draw groups. Used by
// one thread at a time.

#include "engine/core/Matrix44.h"
#include "engine/core/RandomGenerator.h"
#include "engine/effect/EmPtclRuntime.h"

namespace Vantor::Kestra {

class EmpImage;

class EmParticle : public EmPtclLink {
public:
    EmParticle() = default;
    virtual ~EmParticle();
    EmParticle(const EmParticle&) = delete;
    EmParticle& operator=(const EmParticle&) = delete;

    virtual void SetMatrix(const Matrix44& matrix, int32_t moveSubtree);
    virtual void SetAlpha(float value) { alpha = value; }
    // Speed in frames per update; saturates, NaN gives 0.
    virtual void SetSpeed(float value);
    virtual void SetRandomSource(RandomGenerator* generator) { random = generator != nullptr ? generator : &ownRandom; }
    virtual void SetGroupId(uint32_t id) { groupId = id; }
    virtual uint32_t GetGroupId() const { return groupId; }
    // True when no runtime is left; a reused effect asks its source (finished without one).
    virtual bool IsFinished() const;
    virtual void SetVisibleByName(const char* name, int32_t visible);
    virtual void RestartByName(const char* name);
    virtual void SetScale(float value) { scale = value; }

    int32_t Initialize(const EmpImage* image, EmPtclFactory* factory, uint32_t seed, float scale,
                       const EmPtclSlotArrayRef& slots, MaterialSet* materials);
    void ReleaseAll();
    void Update(float frameTime);
    void PrepareDraw();
    void MergeDraw(EmPtclList& batches);
    uint32_t CountInstances() const;
    uint32_t AddPlacements(EmParticle* newEffect);
    bool IsReused() const { return placementIndex != 0; }

    uint32_t groupId = 0;
    const EmpImage* image = nullptr;
    EmPtclFactory* factory = nullptr;
    int32_t speed = 0x10000;
    Matrix44 world = Matrix44::Identity();
    int32_t matrixFlag = 0;
    float scale = 1.0f;
    float alpha = 1.0f;
    uint32_t cloneCount = 0;
    uint32_t placementIndex = 0;
    EmParticle* source = nullptr;
    float viewDepth = 0.0f;
    RandomGenerator ownRandom;
    RandomGenerator* random = &ownRandom;
    EmPtclList runtimes;
    EmPtclList drawGroups;
    EmPtclSlotArrayRef slots;
    MaterialSet* materials = nullptr;
    void* engine = nullptr; // the engine that listed it (checked by DestroyEffect)
};

} // namespace Vantor::Kestra
