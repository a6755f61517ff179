#pragma once
// One attached effect of a character: the particle emitters and small animated models of one effect
// of the character's effect package, fixed to a bone (the binding's "middle", matched as a
// case-insensitive suffix) and drawn with the character. The effect requests its part files when
// it is made, becomes ready once they have all finished (a failed request counts as finished and
// is logged; what it would have built stays absent), sets up its models, materials, textures and
// particle instances once, and is then updated and drawn every frame. ShinyEyeEffect draws the
// glowing eyes a little differently. Main thread only.

#include "engine/core/Matrix44.h"
#include "game/render/SharedFileCache.h"
#include "game/resource/form/EffectSet.h"
#include "game/resource/model/CharacterResourceAdapter.h"

#include <cstdint>
#include <string>

namespace Vantor {
namespace Kestra {
class EmDrawContext;
class EmParticleEngine;
} // namespace Kestra
} // namespace Vantor

namespace Vantor::Velk {

class CharacterRig;

class AttachedEffect {
public:
    AttachedEffect();
    virtual ~AttachedEffect();
    AttachedEffect(const AttachedEffect&) = delete;
    AttachedEffect& operator=(const AttachedEffect&) = delete;

    // Requests the effect's part files under the package's directory: -1; -4 when the package path
    // cannot be split. Nothing without a package.
    virtual int32_t Init(const CharacterEffectEntry& binding, const SharedFile& package, const std::string& packagePath,
                         int32_t index);
    // Once: models, materials, textures and particle data, then the particle instances (0); later
    // calls only refresh the draw layer value (-1).
    virtual int32_t Setup();
    virtual void Release();
    virtual void Start();
    virtual void Stop();
    virtual void SetFrame(float frame);
    // Mode 0 advances the particles and animations one frame.
    virtual void Update(CharacterRig* character, int32_t mode);
    virtual void Draw(Kestra::EmDrawContext* context);
    virtual int32_t IsReady();
    virtual void StartParticles();
    virtual void StopParticles();
    virtual void AdvanceFrames(float frames);
    virtual void UpdateBoneTransform(CharacterRig* character);

    // What the tests and the drawing code read.
    int32_t GetEffectId() const { return m_effectId; }
    int32_t GetIndex() const { return m_index; }
    const std::string& GetBoneName() const { return m_boneName; }
    float GetCurrentFrame() const { return m_currentFrame; }
    int32_t GetDrawLayer() const { return m_drawLayer; }
    const Matrix44& GetBoneTransform() const { return m_boneTransform; }
    const Matrix44& GetCharacterTransform() const { return m_characterTransform; }
    EffectSet& GetEffectSet() { return m_set; }
    // The particle engine the effect plays in (null until set up).
    Kestra::EmParticleEngine* GetEngine() const { return m_engine; }
    // The transform and scale an instance is drawn with for the current bone and character.
    virtual void InstancePlacement(Matrix44* transform, float* scale, int32_t* flag) const;

    // The name of the engine the effects play in.
    static constexpr const char* kEngineName = "ParticleEngine";

protected:
    // The 6-bit layer (added to the context's base layer) and whether the 4-bit field is set.
    virtual int32_t LayerOffset() const { return 3; }
    virtual bool SetsGroupField() const { return true; }

    EffectSet m_set;
    Kestra::EmParticleEngine* m_engine = nullptr;
    int32_t m_effectId = -1;
    int32_t m_ready = 0;
    float m_currentFrame = 0.0f;
    std::string m_boneName;
    int32_t m_index = -1;
    Matrix44 m_boneTransform = Matrix44::Identity();
    Matrix44 m_characterTransform = Matrix44::Identity();
    int32_t m_drawLayer = 6;
    bool m_setUp = false;
    std::string m_directory;
};

class ShinyEyeEffect : public AttachedEffect {
public:
    ~ShinyEyeEffect() override;
    void Draw(Kestra::EmDrawContext* context) override;
    void InstancePlacement(Matrix44* transform, float* scale, int32_t* flag) const override;

protected:
    int32_t LayerOffset() const override { return 2; }
    bool SetsGroupField() const override { return false; }
};

} // namespace Vantor::Velk
