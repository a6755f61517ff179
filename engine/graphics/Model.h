#pragma once
// Model instances: one drawable instance of a model image. Instances of one image share its model
// data through the model resource cache. Each instance owns three frame buffers used round-robin —
// the frame being written, the frame last closed (the one drawn) and the one closed before it
// (drawn with it as the previous pose) — with the bones' pose inputs and model-space transforms,
// a skeleton map cache for animations of other skeletons and one mesh group instance per mesh
// group. Everything lives in one block of the engine heap. An instance is built and drawn by one
// thread; a frame is written while the two closed before it stay unchanged.

#include "engine/core/Matrix44.h"
#include "engine/core/Quaternion.h"
#include "engine/graphics/MeshInstance.h"
#include "engine/graphics/PoseBuffer.h"

#include <cstdint>

namespace Vantor {

class Animation;
class MaterialSet;
class MeshGroupInstance;
class ModelData;
class SkeletonMapCache;

namespace Kestra {
class EmDrawContext;
} // namespace Kestra

// A bone's transform in model space.
struct ModelBoneTransform {
    Vector4 translation{0.0f, 0.0f, 0.0f, 1.0f};
    Quaternion rotation;
    Vector4 scale{1.0f, 1.0f, 1.0f, 1.0f};
};
static_assert(sizeof(ModelBoneTransform) == 48);

// What poses one bone: the flags say which components are given and how (ModelPoseFlag); the
// rotation is in Euler degrees (x, y, z).
struct ModelPoseInput {
    uint32_t flags = 0;
    uint32_t written = 0;
    uint32_t reserved[2] = {};
    Vector4 translation;
    Vector4 rotation;
    Vector4 scale;
};
static_assert(sizeof(ModelPoseInput) == 64);

namespace ModelPoseFlag {
constexpr uint32_t kTranslation = 0x1; // relative to the parent
constexpr uint32_t kRotation = 0x2;
constexpr uint32_t kScale = 0x4;
constexpr uint32_t kAbsoluteTranslation = 0x10000; // in model space
constexpr uint32_t kAbsoluteRotation = 0x20000;
constexpr uint32_t kAbsoluteScale = 0x40000;
constexpr uint32_t kGoal = 0x10000000; // goal of an inverse-kinematics chain
constexpr uint32_t kPole = 0x20000000; // pole of a two-bone chain
constexpr uint32_t kSolved = 0x40000000;
constexpr uint32_t kComputed = 0x80000000; // computed in this pass
constexpr uint32_t kSolverOwned = 0x70000000;
} // namespace ModelPoseFlag

// What BeginFrame copies from the frame last closed (the skinning bit is never copied).
namespace ModelKeep {
constexpr uint32_t kWorld = 1u << 0;
constexpr uint32_t kInverseWorld = 1u << 1;
constexpr uint32_t kBones = 1u << 2;
constexpr uint32_t kSkinning = 1u << 3;
constexpr uint32_t kPartValues = 1u << 4;
constexpr uint32_t kRecords = 1u << 5;
constexpr uint32_t kBeforePose = 0xF3;
constexpr uint32_t kBeforeRecords = 0xDF;
constexpr uint32_t kBeforeWorld = 0xFFFFFFFC;
} // namespace ModelKeep

class Model {
public:
    static constexpr int32_t kFrameCount = 3;
    // Bone flags of bones the pose pass leaves uncomputed.
    static constexpr uint16_t kBoneSkipFlags = 0x8004;

    // Called after every Draw with the context and the instance (null: none).
    using DrawHook = void (*)(Kestra::EmDrawContext* context, Model* model);
    // Maps the technique index DrawSimple found (-1 when missing) to the one it binds.
    using TechniqueSubstitution = int32_t (*)(int32_t index);
    static void SetDrawHook(DrawHook hook);
    static void SetTechniqueSubstitution(TechniqueSubstitution substitution);

    // An instance of the image (`imageBytes` long, which must outlive it), frame 0 open; null for
    // a null image, a wrong magic or marker, an image the model data refuses, or when memory runs
    // out.
    static Model* CreateFromEmo(const uint8_t* image, uint64_t imageBytes);
    // Deletes every instance waiting on the render manager's model-instance queue and releases
    // their resources; returns how many.
    static uint32_t DrainDeferred();
    // Destroys the instance at once and releases its resource (null does nothing).
    static void Destroy(Model* model);

    // With the render manager's deferred deletion flag the instance waits on the model-instance
    // queue; otherwise it is destroyed at once.
    virtual void Release();
    // The bone's pose entry's written value once a pose was applied, else 0.
    virtual int32_t IsNodeAnimated(int32_t bone) const;
    virtual int32_t HasPose() const { return m_poseApplied; }
    virtual ~Model();

    Model(const Model&) = delete;
    Model& operator=(const Model&) = delete;

    // Opens the next frame (only when none is open), copying from the frame last closed what the
    // mask selects (ModelKeep).
    void BeginFrame(uint32_t keepMask);
    // Closes the open frame: computes its skinning and makes it the frame last closed.
    void EndFrame();
    // EndFrame, then draws the frame last closed with the one before it, then the draw hook.
    void Draw(Kestra::EmDrawContext* context);
    // Draws the pair's frame (culled as a sphere when skinned and the context culls), part by part.
    void DrawFrames(Kestra::EmDrawContext* context, const PosePair& frames);
    // DrawFrames through the render manager's first view with technique "SimpleDif_W" bound and
    // the view's feature bit 0x2 off meanwhile. Without that technique (and no substitution that
    // maps it) nothing is drawn (logged once).
    void DrawSimple(Kestra::EmDrawContext* context, const PosePair& frames);
    // Kind 0 clips pose the bones (BeginFrame(0xF3)), kind 3 clips write the material records
    // (BeginFrame(0xDF)); nothing without a clip or pose buffer, or for other kinds.
    void ApplyAnimation(Animation* animation);
    // The model-space box of every mesh's bounds under its sub-group's current bone matrix.
    void ComputeBounds();
    // The current frame's skinning matrices (skinning table x bone matrix, transposed): 1, or 0
    // without skinning.
    int32_t ComputeSkinning();
    // Binds every part's meshes to the set's materials (null: none).
    void BindMaterials(MaterialSet* set);

    // Pose and inverse kinematics.
    void PoseFromAnimation(Animation* animation);
    int32_t EvaluateBone(int32_t bone);
    void EnsureBone(int32_t bone);
    int32_t ReevaluateBone(int32_t bone);
    void ReevaluateSubtree(int32_t bone);
    void RunInverseKinematics();
    void SolveAim(const uint8_t* record);
    void SolveTwoBone(const uint8_t* record);
    void ApplyConstraint(const uint8_t* record);
    // After a pose was applied: 1 while some bone is left uncomputed (skipped by its bone flags, or
    // its parent comes later in the order), else 0.
    int32_t HasPendingUpdates() const;
    // Computes every bone left uncomputed, its parents first.
    void RunPendingUpdates();

    ModelData* GetResource() const { return m_resource; }
    PoseBuffer* GetFrame(int32_t index) const { return index >= 0 && index < kFrameCount ? m_frames[index] : nullptr; }
    PoseBuffer* GetCurrentFrame() const { return m_frames[m_current]; }
    int32_t GetCurrentIndex() const { return m_current; }
    int32_t GetLastClosedIndex() const { return m_lastClosed; }
    int32_t GetOlderIndex() const { return m_older; }
    int32_t GetClosedFrameCount() const { return m_closedCount; }
    bool IsClosed() const { return m_closed != 0; }
    int32_t GetBoneCount() const { return m_boneCount; }
    int32_t GetPartCount() const { return m_partCount; }
    int32_t GetRecordCount() const { return m_recordCount; }
    int32_t GetKeptBone() const { return m_keptBone; }
    int32_t GetWaistBone() const { return m_waistBone; }
    const Vector4& GetReferenceCentre() const { return m_referenceCentre; }
    float GetReferenceRadius() const { return m_radius; }
    float GetReferenceRadiusSquared() const { return m_radiusSquared; }
    const Vector4& GetBoundsMinimum() const { return m_boundsMinimum; }
    const Vector4& GetBoundsMaximum() const { return m_boundsMaximum; }

    // The current frame's matrices (bone -1: the identity entry); skinning null without a table.
    Matrix44& World() { return *m_world; }
    Matrix44& InverseWorld() { return *m_inverseWorld; }
    Matrix44* BoneMatrices() { return m_boneMatrices; }
    Matrix44* SkinningMatrices() { return m_skinningMatrices; }
    int32_t* PartValues() { return m_partValues; }
    PoseMaterialRecord* Records() { return m_records; }
    // Bone -1 is the leading entry.
    ModelPoseInput& PoseInput(int32_t bone) { return m_poseInputs[bone]; }
    ModelBoneTransform& BoneTransform(int32_t bone) { return m_transforms[bone]; }

private:
    Model() = default;
    void SelectFrame(int32_t index);
    void StoreBone(int32_t bone, const Vector4& translation, const Quaternion& rotation, const Vector4& scale);
    void ReevaluateChildren(int32_t bone);
    void ReevaluateSubtree(int32_t bone, int32_t& budget);
    bool ValidBone(int32_t bone) const { return bone >= 0 && bone < m_boneCount; }

    ModelData* m_resource = nullptr;
    void* m_block = nullptr;
    PoseBuffer* m_frames[kFrameCount] = {};
    MeshGroupInstance** m_parts = nullptr;
    ModelBoneTransform* m_transforms = nullptr; // bone -1 valid
    ModelPoseInput* m_poseInputs = nullptr;     // bone -1 valid
    SkeletonMapCache* m_boneMaps = nullptr;
    Matrix44* m_world = nullptr;
    Matrix44* m_inverseWorld = nullptr;
    Matrix44* m_boneMatrices = nullptr;
    Matrix44* m_skinningMatrices = nullptr;
    int32_t* m_partValues = nullptr;
    PoseMaterialRecord* m_records = nullptr;
    int32_t m_keptBone = -1;
    int32_t m_boneCount = 0;
    int32_t m_partCount = 0;
    int32_t m_recordCount = 0;
    int32_t m_current = 0;
    int32_t m_lastClosed = -1;
    int32_t m_older = -1;
    int32_t m_closedCount = 0;
    int32_t m_waistBone = -1;
    Vector4 m_referenceCentre{0.0f, 0.0f, 0.0f, 1.0f};
    float m_radius = 0.0f;
    float m_radiusSquared = 0.0f;
    Vector4 m_boundsMinimum;
    Vector4 m_boundsMaximum;
    int32_t m_closed = 0;
    int32_t m_poseApplied = 0;
};

} // namespace Vantor
