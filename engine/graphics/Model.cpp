#include "engine/graphics/Model.h"

#include "engine/core/Heap.h"
#include "engine/core/Log.h"
#include "engine/graphics/Animation.h"
#include "engine/graphics/DrawContext.h"
#include "engine/graphics/ModelData.h"
#include "engine/graphics/ModelGroupObject.h"
#include "engine/graphics/ModelImage.h"
#include "engine/graphics/ModelResourceCache.h"
#include "engine/graphics/RenderManager.h"
#include "engine/graphics/SkeletonMapCache.h"
#include "engine/graphics/TechniqueRegistry.h"
#include "engine/graphics/ViewState.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <new>

namespace Vantor {

namespace {

constexpr const char* kModelLogChannel = "Model";
constexpr float kLargestFloat = 3.4028235e38f;

std::atomic<Model::DrawHook>& DrawHookSlot() {
    static std::atomic<Model::DrawHook> hook{nullptr};
    return hook;
}

std::atomic<Model::TechniqueSubstitution>& SubstitutionSlot() {
    static std::atomic<Model::TechniqueSubstitution> substitution{nullptr};
    return substitution;
}

uint64_t ModelRaise16(uint64_t value) {
    return (value + 15) & ~uint64_t{15};
}

Vector4 TransformPoint(const Vector4& point, const Matrix44& matrix) {
    Vector4 result{point.x, point.y, point.z, 1.0f};
    result.Transform(matrix);
    return result;
}

Vector4 Row(const Matrix44& matrix, int32_t row) {
    return {matrix.m[row][0], matrix.m[row][1], matrix.m[row][2], matrix.m[row][3]};
}

float Length3(const Vector4& v) {
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

Vector4 Normalized3(const Vector4& v) {
    const float length = Length3(v);
    return length != 0.0f ? Vector4{v.x / length, v.y / length, v.z / length, 0.0f} : Vector4{v.x, v.y, v.z, 0.0f};
}

// The solvers' cross product: (q.z p.y - q.y p.z, q.x p.z - q.z p.x, q.y p.x - q.x p.y).
Vector4 SolverCross(const Vector4& p, const Vector4& q) {
    return {q.z * p.y - q.y * p.z, q.x * p.z - q.z * p.x, q.y * p.x - q.x * p.y, 0.0f};
}

void SetRow(Matrix44& matrix, int32_t row, const Vector4& v, float w) {
    matrix.m[row][0] = v.x;
    matrix.m[row][1] = v.y;
    matrix.m[row][2] = v.z;
    matrix.m[row][3] = w;
}

void ScaleRows(Matrix44& matrix, const Vector4& scale) {
    const float factors[3] = {scale.x, scale.y, scale.z};
    for (int32_t row = 0; row < 3; ++row) {
        for (int32_t column = 0; column < 4; ++column) {
            matrix.m[row][column] *= factors[row];
        }
    }
}

float BoneLength(const ModelData& data, int32_t bone) {
    float length = 0.0f;
    std::memcpy(&length, &data.nodes[bone + 1].value32, 4);
    return length;
}

int16_t RecordBone(const uint8_t* record, uint32_t offset) {
    int16_t bone = 0;
    std::memcpy(&bone, record + offset, 2);
    return bone;
}

float RecordFloat(const uint8_t* record, uint32_t offset) {
    float value = 0.0f;
    std::memcpy(&value, record + offset, 4);
    return value;
}

Matrix44 MatrixFromTransform(const Vector4& translation, const Quaternion& rotation, const Vector4& scale) {
    Matrix44 matrix;
    matrix.FromQuaternion(rotation);
    ScaleRows(matrix, scale);
    SetRow(matrix, 3, translation, 1.0f);
    return matrix;
}

Quaternion EulerDegreesToQuaternion(const Vector4& degrees) {
    constexpr float kRadiansPerDegree = 0.017453292f;
    Quaternion rotation;
    QuaternionFromEuler(&rotation, degrees.x * kRadiansPerDegree, degrees.y * kRadiansPerDegree,
                        degrees.z * kRadiansPerDegree);
    return rotation;
}

// One loss of the cosine law: a zero side gives a straight chain instead of 0 / 0.
float ClampedCosine(float numerator, float denominator) {
    if (denominator == 0.0f) {
        return 1.0f;
    }
    return std::clamp(numerator / denominator, -1.0f, 1.0f);
}

} // namespace

void Model::SetDrawHook(DrawHook hook) {
    DrawHookSlot().store(hook);
}

void Model::SetTechniqueSubstitution(TechniqueSubstitution substitution) {
    SubstitutionSlot().store(substitution);
}

Model* Model::CreateFromEmo(const uint8_t* image, uint64_t imageBytes) {
    uint16_t marker = 0;
    if (image == nullptr || imageBytes < ModelImage::kHeaderBytes ||
        std::memcmp(image, ModelImage::kMagic, sizeof(ModelImage::kMagic)) != 0 ||
        (std::memcpy(&marker, image + ModelImage::kMarkerOffset, 2), marker) != ModelImage::kMarker) {
        return nullptr;
    }
    ModelData* data = ModelResourceCache::GetInstance().Acquire(image, imageBytes);
    if (data == nullptr) {
        return nullptr;
    }
    const auto bones = static_cast<uint32_t>(data->boneCount);
    const int32_t parts = data->GetMeshGroupCount();
    const auto records = static_cast<uint32_t>(data->capacity);
    const uint64_t frameSize = PoseBuffer::ComputeSize(bones, static_cast<uint32_t>(parts), records);
    uint64_t size = ModelRaise16(sizeof(Model)) + kFrameCount * frameSize;
    size += ModelRaise16(sizeof(ModelBoneTransform) * (uint64_t{bones} + 1));
    size += ModelRaise16(sizeof(ModelPoseInput) * (uint64_t{bones} + 1));
    size += ModelRaise16(sizeof(SkeletonMapCache));
    size += ModelRaise16(sizeof(MeshGroupInstance*) * static_cast<uint64_t>(parts));
    for (int32_t part = 0; part < parts; ++part) {
        size += ModelRaise16(MeshGroupInstance::ComputeSize(*data->GetMeshGroup(part)));
    }
    void* block = Allocate(size, 16, 0, -1, 0);
    if (block == nullptr) {
        ModelResourceCache::GetInstance().Release(data);
        return nullptr;
    }
    std::memset(block, 0, size);
    auto* base = static_cast<uint8_t*>(block);
    uint64_t used = 0;
    auto take = [&](uint64_t bytes) {
        uint8_t* at = base + used;
        used += ModelRaise16(bytes);
        return at;
    };

    auto* model = new (take(sizeof(Model))) Model();
    model->m_block = block;
    model->m_resource = data;
    model->m_boneCount = data->boneCount;
    model->m_partCount = parts;
    model->m_recordCount = data->capacity;
    model->m_keptBone = data->keptBone;
    for (PoseBuffer*& frame : model->m_frames) {
        frame = PoseBuffer::Create(bones, static_cast<uint32_t>(parts), records, take(frameSize));
    }
    model->m_transforms = new (take(sizeof(ModelBoneTransform) * (uint64_t{bones} + 1))) ModelBoneTransform[bones + 1];
    ++model->m_transforms;
    model->m_poseInputs = new (take(sizeof(ModelPoseInput) * (uint64_t{bones} + 1))) ModelPoseInput[bones + 1];
    ++model->m_poseInputs;
    model->m_poseInputs[-1].flags = ModelPoseFlag::kComputed;
    model->m_boneMaps = SkeletonMapCache::Create(BoneNameView::OfBlock(data->skeleton), take(sizeof(SkeletonMapCache)));
    model->m_parts = reinterpret_cast<MeshGroupInstance**>(take(sizeof(MeshGroupInstance*) * static_cast<uint64_t>(parts)));
    for (int32_t part = 0; part < parts; ++part) {
        const ModelGroupObject* group = data->GetMeshGroup(part);
        model->m_parts[part] = MeshGroupInstance::Construct(take(MeshGroupInstance::ComputeSize(*group)), group, part);
    }

    for (PoseBuffer* frame : model->m_frames) {
        frame->InstanceTransform() = Matrix44::Identity();
        frame->SecondTransform() = Matrix44::Identity();
        for (uint32_t bone = 0; bone < bones; ++bone) {
            frame->BoneMatrices()[bone] = data->worldMatrices[bone];
            if (data->skinningMatrices != nullptr) {
                frame->SkinningMatrices()[bone] = data->worldMatrices[bone];
            }
        }
    }
    model->SelectFrame(0);
    model->ComputeBounds();
    if (data->boneCount > 0) {
        model->m_waistBone = data->FindBone("Waist");
    }
    const Vector4& minimum = model->m_boundsMinimum;
    const Vector4& maximum = model->m_boundsMaximum;
    if (model->m_waistBone < 0) {
        model->m_referenceCentre = {minimum.x + (maximum.x - minimum.x) / 2.0f, minimum.y + (maximum.y - minimum.y) / 2.0f,
                                    minimum.z + (maximum.z - minimum.z) / 2.0f, 1.0f};
    } else {
        model->m_referenceCentre = TransformPoint(Row(data->worldMatrices[model->m_waistBone], 3), *model->m_world);
    }
    const Vector4 extent{maximum.x - minimum.x, maximum.y - minimum.y, maximum.z - minimum.z, 0.0f};
    const float diagonal = Length3(extent);
    model->m_radius = diagonal != 0.0f ? diagonal / 2.0f : 1.5f;
    model->m_radiusSquared = diagonal != 0.0f ? model->m_radius * model->m_radius : 2.25f;
    model->m_poseApplied = 0;
    return model;
}

Model::~Model() {
    for (int32_t part = 0; part < m_partCount; ++part) {
        if (m_parts[part] != nullptr) {
            m_parts[part]->ReleaseSamplers();
        }
    }
    if (m_boneMaps != nullptr) {
        m_boneMaps->Release();
    }
    for (PoseBuffer* frame : m_frames) {
        PoseBuffer::Destroy(frame);
    }
}

void Model::Destroy(Model* model) {
    if (model == nullptr) {
        return;
    }
    ModelData* resource = model->m_resource;
    void* block = model->m_block;
    model->~Model();
    Free(block);
    ModelResourceCache::GetInstance().Release(resource);
}

void Model::Release() {
    RenderManager& manager = RenderManager::GetInstance();
    if ((manager.GetFlags() & RenderManager::kDeferModelInstances) != 0 &&
        manager.GetReleaseQueue(RenderManager::kModelInstanceQueue).Push(this)) {
        return;
    }
    Destroy(this);
}

uint32_t Model::DrainDeferred() {
    return RenderManager::GetInstance().GetReleaseQueue(RenderManager::kModelInstanceQueue).Flush(nullptr);
}

int32_t Model::IsNodeAnimated(int32_t bone) const {
    if (m_poseApplied == 0 || bone < -1 || bone >= m_boneCount) {
        return 0;
    }
    return static_cast<int32_t>(m_poseInputs[bone].written);
}

void Model::SelectFrame(int32_t index) {
    m_current = index;
    PoseBuffer* frame = m_frames[index];
    m_world = &frame->InstanceTransform();
    m_inverseWorld = &frame->SecondTransform();
    m_boneMatrices = frame->BoneMatrices();
    m_skinningMatrices = m_resource->skinningMatrices != nullptr ? frame->SkinningMatrices() : nullptr;
    m_partValues = frame->Selection();
    m_records = frame->Materials();
}

void Model::BeginFrame(uint32_t keepMask) {
    if (m_closed == 0) {
        return;
    }
    m_older = m_lastClosed;
    m_lastClosed = m_current;
    SelectFrame((m_current + 1) % kFrameCount);
    m_closed = 0;
    m_frames[m_current]->CopyFrom(*m_frames[m_lastClosed], keepMask & ~ModelKeep::kSkinning);
}

void Model::EndFrame() {
    if (m_closed != 0) {
        return;
    }
    m_frames[m_current]->SetSkinned(ComputeSkinning());
    m_closedCount = std::min(m_closedCount + 1, kFrameCount);
    m_closed = 1;
    m_older = m_lastClosed >= 0 ? m_lastClosed : m_current;
    m_lastClosed = m_current;
}

int32_t Model::ComputeSkinning() {
    if (m_skinningMatrices == nullptr || m_resource->skinningMatrices == nullptr) {
        return 0;
    }
    for (int32_t bone = 0; bone < m_boneCount; ++bone) {
        Matrix44 table;
        std::memcpy(&table.m[0][0], m_resource->skinningMatrices + ModelImage::kSkinningMatrixBytes * bone, 64);
        m_skinningMatrices[bone] = (table * m_boneMatrices[bone]).Transpose();
    }
    return 1;
}

void Model::ComputeBounds() {
    m_boundsMaximum = {-kLargestFloat, -kLargestFloat, -kLargestFloat, 1.0f};
    m_boundsMinimum = {kLargestFloat, kLargestFloat, kLargestFloat, 1.0f};
    auto add = [this](const Vector4& point) {
        m_boundsMinimum = {std::min(m_boundsMinimum.x, point.x), std::min(m_boundsMinimum.y, point.y),
                           std::min(m_boundsMinimum.z, point.z), 1.0f};
        m_boundsMaximum = {std::max(m_boundsMaximum.x, point.x), std::max(m_boundsMaximum.y, point.y),
                           std::max(m_boundsMaximum.z, point.z), 1.0f};
    };
    for (int32_t part = 0; part < m_partCount; ++part) {
        const ModelGroupObject* group = m_resource->GetMeshGroup(part);
        for (int32_t s = 0; group != nullptr && s < group->subGroupCount; ++s) {
            const SubGroupResource* subGroup = group->subGroups[s];
            if (subGroup == nullptr) {
                continue;
            }
            const int32_t bone = ValidBone(subGroup->boneIndex) ? subGroup->boneIndex : -1;
            const Matrix44 placement = m_boneMatrices != nullptr ? m_boneMatrices[bone] : Matrix44::Identity();
            for (int32_t mesh = 0; mesh < subGroup->meshCount; ++mesh) {
                if (subGroup->meshes[mesh] != nullptr) {
                    add(TransformPoint(subGroup->meshes[mesh]->bounds.minimum, placement));
                    add(TransformPoint(subGroup->meshes[mesh]->bounds.maximum, placement));
                }
            }
        }
    }
}

void Model::BindMaterials(MaterialSet* set) {
    for (int32_t part = 0; part < m_partCount; ++part) {
        if (m_parts[part] != nullptr) {
            m_parts[part]->BindMaterials(set);
        }
    }
}

void Model::Draw(Kestra::EmDrawContext* context) {
    EndFrame();
    DrawFrames(context, PosePair{m_frames[m_lastClosed], m_frames[m_older]});
    if (DrawHook hook = DrawHookSlot().load(); hook != nullptr) {
        hook(context, this);
    }
}

void Model::DrawFrames(Kestra::EmDrawContext* context, const PosePair& frames) {
    if (context == nullptr || frames.current == nullptr || frames.previous == nullptr) {
        return;
    }
    PoseBuffer& frame = *frames.current;
    if (frame.IsSkinned() != 0 && (context->modelDrawFlags & ModelDrawFlag::kCull) != 0) {
        const Vector4 middle{(m_boundsMinimum.x + m_boundsMaximum.x) / 2.0f, (m_boundsMinimum.y + m_boundsMaximum.y) / 2.0f,
                             (m_boundsMinimum.z + m_boundsMaximum.z) / 2.0f, 1.0f};
        const float radius = Length3({m_boundsMaximum.x - middle.x, m_boundsMaximum.y - middle.y,
                                      m_boundsMaximum.z - middle.z, 0.0f});
        Vector4 centre;
        if (m_waistBone < 0) {
            centre = TransformPoint(m_referenceCentre, frame.InstanceTransform());
        } else {
            centre = Row(frame.BoneMatrices()[m_waistBone] * frame.InstanceTransform(), 3);
        }
        const Vector4 inView = TransformPoint(centre, context->viewState.view);
        if (TestSphereInView(inView, radius, 0.0f, context->viewSettings.frustum) == 0) {
            return;
        }
    }
    for (int32_t part = 0; part < m_partCount; ++part) {
        if (m_parts[part] != nullptr) {
            m_parts[part]->Draw(context, &frames);
        }
    }
}

void Model::DrawSimple(Kestra::EmDrawContext* context, const PosePair& frames) {
    if (context == nullptr) {
        return;
    }
    const TechniqueRegistry& registry = TechniqueRegistry::GetInstance();
    int32_t technique = registry.Find("SimpleDif_W");
    if (TechniqueSubstitution substitution = SubstitutionSlot().load(); substitution != nullptr) {
        technique = substitution(technique);
    }
    if (registry.GetTechnique(technique) == nullptr) {
        static std::atomic<bool> logged{false};
        if (!logged.exchange(true)) {
            LogPrint(kModelLogChannel, "simple draw skipped: no technique SimpleDif_W (%d)", technique);
        }
        return;
    }
    registry.Bind(*context, technique);
    const uint32_t before = context->viewSettings.flags;
    context->viewSettings.flags &= ~0x2u;
    DrawFrames(RenderManager::GetInstance().GetView(0), frames);
    if ((before & 0x2u) != 0) {
        context->viewSettings.flags |= 0x2u;
    }
}

void Model::ApplyAnimation(Animation* animation) {
    if (animation == nullptr || animation->GetClipIndex() < 0 || animation->GetPose() == nullptr) {
        return;
    }
    switch (animation->GetClipKind()) {
    case 0:
        BeginFrame(ModelKeep::kBeforePose);
        PoseFromAnimation(animation);
        break;
    case 3: {
        BeginFrame(ModelKeep::kBeforeRecords);
        AnimationPose& pose = *animation->GetPose();
        if (m_records == nullptr || pose.stride * 16 != static_cast<int32_t>(sizeof(PoseMaterialRecord))) {
            break;
        }
        const int32_t count = std::min(m_recordCount, pose.boneCount);
        std::memcpy(m_records, pose.data, sizeof(PoseMaterialRecord) * static_cast<size_t>(std::max(count, 0)));
        break;
    }
    default:
        break;
    }
}

// ---- Pose and inverse kinematics ----

void Model::PoseFromAnimation(Animation* animation) {
    if (m_boneCount <= 0 || animation == nullptr || animation->GetPose() == nullptr) {
        return;
    }
    m_poseApplied = 1;
    AnimationPose& pose = *animation->GetPose();
    const bool sameLayout = pose.stride * 16 == static_cast<int32_t>(sizeof(ModelPoseInput));
    const SkeletonMap* map = animation->GetSkeleton() != nullptr
                                 ? m_boneMaps->Get(BoneNameView::OfBlock(animation->GetSkeleton()))
                                 : &SkeletonMap::GetIdentity();
    for (int32_t bone = 0; bone < m_boneCount; ++bone) {
        const int32_t source = map != nullptr ? map->Map(bone) : -1;
        ModelPoseInput& input = m_poseInputs[bone];
        if (!sameLayout || source < 0 || source >= pose.boneCount) {
            input.flags = 0;
            input.written = 0;
            continue;
        }
        std::memcpy(&input, pose.data[source * pose.stride], sizeof(ModelPoseInput));
        input.flags &= ~ModelPoseFlag::kComputed;
    }
    for (int32_t bone = 0; bone < m_boneCount; ++bone) {
        if ((m_resource->nodes[bone + 1].value16 & kBoneSkipFlags) == 0) {
            EvaluateBone(bone);
        }
    }
    RunInverseKinematics();
}

void Model::StoreBone(int32_t bone, const Vector4& translation, const Quaternion& rotation, const Vector4& scale) {
    ModelBoneTransform& transform = m_transforms[bone];
    transform.translation = translation;
    transform.rotation = rotation;
    transform.scale = scale;
    m_boneMatrices[bone] = MatrixFromTransform(translation, rotation, scale);
    m_poseInputs[bone].flags |= ModelPoseFlag::kComputed;
}

int32_t Model::EvaluateBone(int32_t bone) {
    if (!ValidBone(bone)) {
        return 0;
    }
    ModelPoseInput& input = m_poseInputs[bone];
    if ((input.flags & ModelPoseFlag::kComputed) != 0) {
        return 1;
    }
    const ModelNodeRecord& node = m_resource->nodes[bone + 1];
    const int32_t parent = node.links[0] >= 0 && node.links[0] < bone ? node.links[0] : -1;
    if ((m_poseInputs[parent].flags & ModelPoseFlag::kComputed) == 0) {
        return 0;
    }
    const uint32_t flags = input.flags;
    Vector4 translation = (flags & 0x10001) != 0 ? input.translation : node.translation;
    Quaternion rotation = (flags & 0x20002) != 0 ? EulerDegreesToQuaternion(input.rotation) : node.rotation;
    Vector4 scale = (flags & 0x40004) != 0 ? input.scale : Vector4{1.0f, 1.0f, 1.0f, 1.0f};
    if ((flags & ModelPoseFlag::kAbsoluteTranslation) == 0) {
        translation = TransformPoint(translation, m_boneMatrices[parent]);
    }
    if ((flags & ModelPoseFlag::kAbsoluteRotation) == 0) {
        Quaternion combined = m_transforms[parent].rotation;
        combined.Multiply(rotation);
        rotation = combined;
    }
    if ((flags & ModelPoseFlag::kAbsoluteScale) == 0) {
        const Vector4& parentScale = m_transforms[parent].scale;
        scale = {scale.x * parentScale.x, scale.y * parentScale.y, scale.z * parentScale.z, scale.w * parentScale.w};
    }
    StoreBone(bone, translation, rotation, scale);
    return 1;
}

void Model::EnsureBone(int32_t bone) {
    // Parents come before their bones, so the walk up ends.
    if (!ValidBone(bone) || EvaluateBone(bone) != 0) {
        return;
    }
    EnsureBone(m_resource->GetParent(bone));
    EvaluateBone(bone);
}

int32_t Model::HasPendingUpdates() const {
    if (m_poseApplied == 0) {
        return 0;
    }
    for (int32_t bone = 0; bone < m_boneCount; ++bone) {
        if ((m_poseInputs[bone].flags & ModelPoseFlag::kComputed) == 0) {
            return 1;
        }
    }
    return 0;
}

void Model::RunPendingUpdates() {
    if (m_poseApplied == 0) {
        return;
    }
    for (int32_t bone = 0; bone < m_boneCount; ++bone) {
        if ((m_poseInputs[bone].flags & ModelPoseFlag::kComputed) == 0) {
            EnsureBone(bone);
        }
    }
}

int32_t Model::ReevaluateBone(int32_t bone) {
    if (!ValidBone(bone)) {
        return 0;
    }
    ModelPoseInput& input = m_poseInputs[bone];
    const uint32_t flags = input.flags;
    if ((flags & ModelPoseFlag::kSolverOwned) != 0) {
        return 0;
    }
    const ModelNodeRecord& node = m_resource->nodes[bone + 1];
    const int32_t parent = node.links[0] >= 0 && node.links[0] < bone ? node.links[0] : -1;
    const ModelBoneTransform& parentTransform = m_transforms[parent];
    Vector4 translation;
    if ((flags & ModelPoseFlag::kAbsoluteTranslation) != 0) {
        translation = input.translation;
    } else {
        translation = TransformPoint((flags & ModelPoseFlag::kTranslation) != 0 ? input.translation : node.translation,
                                     m_boneMatrices[parent]);
    }
    Quaternion rotation;
    if ((flags & ModelPoseFlag::kAbsoluteRotation) != 0) {
        rotation = EulerDegreesToQuaternion(input.rotation);
    } else {
        rotation = parentTransform.rotation;
        rotation.Multiply((flags & ModelPoseFlag::kRotation) != 0 ? EulerDegreesToQuaternion(input.rotation)
                                                                   : node.rotation);
    }
    Vector4 scale = parentTransform.scale;
    if ((flags & ModelPoseFlag::kAbsoluteScale) != 0) {
        scale = input.scale;
    } else if ((flags & ModelPoseFlag::kScale) != 0) {
        scale = {input.scale.x * scale.x, input.scale.y * scale.y, input.scale.z * scale.z, input.scale.w * scale.w};
    }
    StoreBone(bone, translation, rotation, scale);
    return 1;
}

void Model::ReevaluateSubtree(int32_t bone) {
    // The budget stops link cycles of a damaged skeleton: no walk visits more entries than bones.
    int32_t budget = m_boneCount;
    ReevaluateSubtree(bone, budget);
}

void Model::ReevaluateSubtree(int32_t bone, int32_t& budget) {
    for (int32_t b = bone; ValidBone(b) && budget > 0; b = m_resource->nodes[b + 1].links[2]) {
        --budget;
        if (ReevaluateBone(b) != 0) {
            ReevaluateSubtree(m_resource->nodes[b + 1].links[1], budget);
        }
    }
}

void Model::ReevaluateChildren(int32_t bone) {
    if (!ValidBone(bone)) {
        return;
    }
    int32_t budget = m_boneCount;
    for (int32_t child = m_resource->nodes[bone + 1].links[1]; ValidBone(child) && budget > 0;
         child = m_resource->nodes[child + 1].links[2]) {
        --budget;
        if (ReevaluateBone(child) != 0) {
            ReevaluateSubtree(m_resource->nodes[child + 1].links[1], budget);
        }
    }
}

void Model::RunInverseKinematics() {
    const ModelData& data = *m_resource;
    if (data.ikCount <= 0 || data.firstIkRecord == nullptr || m_boneCount <= 0) {
        return;
    }
    const uint8_t* record = data.firstIkRecord;
    for (int32_t i = 0; i < data.ikCount; ++i) {
        uint16_t kind = 0;
        uint16_t size = 0;
        std::memcpy(&kind, record, 2);
        std::memcpy(&size, record + 2, 2);
        if (kind == ModelImage::kIkKindChain) {
            const int16_t goal = RecordBone(record, 12);
            const bool bonesValid = ValidBone(RecordBone(record, 6)) && ValidBone(RecordBone(record, 8)) &&
                                    ValidBone(RecordBone(record, 10)) && ValidBone(goal);
            if (bonesValid) {
                m_poseInputs[goal].flags |= ModelPoseFlag::kGoal;
                if (record[4] == 0) {
                    SolveAim(record);
                } else if (record[4] == 2 && ValidBone(RecordBone(record, 14))) {
                    SolveTwoBone(record);
                }
            }
        } else if (kind == ModelImage::kIkKindConstraint) {
            if (ValidBone(RecordBone(record, 6)) && ValidBone(RecordBone(record, 8)) &&
                ValidBone(RecordBone(record, 10))) {
                ApplyConstraint(record);
            }
        }
        record += size;
    }
}

void Model::SolveAim(const uint8_t* record) {
    const int32_t root = RecordBone(record, 6);
    const int32_t upper = RecordBone(record, 8);
    const int32_t goal = RecordBone(record, 12);
    EnsureBone(upper);
    const Matrix44& rootMatrix = m_boneMatrices[root];
    const Vector4 origin = Row(rootMatrix, 3);
    const Vector4 goalPosition = Row(m_boneMatrices[goal], 3);
    const Vector4 aim = Normalized3({goalPosition.x - origin.x, goalPosition.y - origin.y, goalPosition.z - origin.z, 0.0f});
    const float reach = BoneLength(*m_resource, upper) * m_transforms[upper].scale.x;
    const Vector4 current =
        Normalized3({reach * rootMatrix.m[0][0], reach * rootMatrix.m[0][1], reach * rootMatrix.m[0][2], 0.0f});
    Vector4 turn{aim.x - current.x, aim.y - current.y, aim.z - current.z, 0.0f};
    Matrix44& matrix = m_boneMatrices[upper];
    if (turn.x * turn.x + turn.y * turn.y + turn.z * turn.z > 1.1920929e-7f) {
        turn = Normalized3(turn);
        const Vector4 side = SolverCross(aim, turn);
        SetRow(matrix, 0, aim, 0.0f);
        SetRow(matrix, 2, side, 0.0f);
        SetRow(matrix, 1, SolverCross(side, aim), 0.0f);
        SetRow(matrix, 3, origin, 1.0f);
    }
    m_transforms[upper].translation = Row(matrix, 3);
    Quaternion::FromMatrix(&m_transforms[upper].rotation, matrix);
    m_poseInputs[upper].flags = (m_poseInputs[upper].flags & ~3u) | 0xC0030000u;
    ReevaluateChildren(upper);
}

void Model::SolveTwoBone(const uint8_t* record) {
    const int32_t root = RecordBone(record, 6);
    const int32_t upper = RecordBone(record, 8);
    const int32_t lower = RecordBone(record, 10);
    const int32_t goal = RecordBone(record, 12);
    const int32_t pole = RecordBone(record, 14);
    m_poseInputs[pole].flags |= ModelPoseFlag::kPole;
    EnsureBone(upper);
    EnsureBone(lower);

    const Vector4 origin = Row(m_boneMatrices[root], 3);
    const Vector4 goalPosition = Row(m_boneMatrices[goal], 3);
    const Vector4 polePosition = Row(m_boneMatrices[pole], 3);
    const Vector4 toGoal{goalPosition.x - origin.x, goalPosition.y - origin.y, goalPosition.z - origin.z, 0.0f};
    const Vector4 toPole{polePosition.x - origin.x, polePosition.y - origin.y, polePosition.z - origin.z, 0.0f};
    Vector4 normal = SolverCross(toPole, toGoal);
    Vector4 second = SolverCross(normal, toGoal);
    if ((record[5] & 1) != 0) {
        normal = {-normal.x, -normal.y, -normal.z, 0.0f};
        second = {-second.x, -second.y, -second.z, 0.0f};
    }
    Matrix44 basis = Matrix44::Identity();
    SetRow(basis, 0, Normalized3(toGoal), 0.0f);
    SetRow(basis, 1, Normalized3(second), 0.0f);
    SetRow(basis, 2, Normalized3(normal), 0.0f);
    SetRow(basis, 3, origin, 1.0f);

    const float upperLength = BoneLength(*m_resource, upper) * m_transforms[upper].scale.x;
    const float lowerLength = BoneLength(*m_resource, lower) * m_transforms[lower].scale.x;
    const float distance = Length3(toGoal);
    const float cosA = ClampedCosine(upperLength * upperLength + distance * distance - lowerLength * lowerLength,
                                     2.0f * upperLength * distance);
    const float cosB = ClampedCosine(lowerLength * lowerLength + upperLength * upperLength - distance * distance,
                                     2.0f * lowerLength * upperLength);
    const float sinA = std::sqrt(1.0f - cosA * cosA);
    const float sinB = std::sqrt(1.0f - cosB * cosB);
    const Vector4 axis{0.0f, 0.0f, -1.0f, 0.0f};

    Matrix44 turn;
    MakeRotationAxisSinCos(turn, axis, sinA, cosA);
    const Matrix44 upperFrame = turn * basis;
    Matrix44 lowerBasis = upperFrame;
    SetRow(lowerBasis, 3,
           {origin.x + upperLength * upperFrame.m[0][0], origin.y + upperLength * upperFrame.m[0][1],
            origin.z + upperLength * upperFrame.m[0][2], 0.0f},
           1.0f);
    MakeRotationAxisSinCos(turn, axis, -sinB, -cosB);
    const Matrix44 lowerFrame = turn * lowerBasis;

    const int32_t solved[2] = {upper, lower};
    const Matrix44* frames[2] = {&upperFrame, &lowerFrame};
    for (int32_t k = 0; k < 2; ++k) {
        const int32_t bone = solved[k];
        Matrix44& matrix = m_boneMatrices[bone];
        matrix = *frames[k];
        ScaleRows(matrix, m_transforms[bone].scale);
        m_transforms[bone].translation = Row(matrix, 3);
        Quaternion::FromMatrix(&m_transforms[bone].rotation, *frames[k]);
        m_poseInputs[bone].flags = (m_poseInputs[bone].flags & ~3u) | 0xC0030000u;
    }

    const float lowerBoneLength = BoneLength(*m_resource, lower);
    const Vector4 end = TransformPoint({lowerBoneLength, 0.0f, 0.0f, 1.0f}, m_boneMatrices[lower]);
    m_poseInputs[goal].translation = end;
    m_transforms[goal].translation = end;
    SetRow(m_boneMatrices[goal], 3, end, 1.0f);
    m_poseInputs[goal].flags = (m_poseInputs[goal].flags & ~1u) | ModelPoseFlag::kAbsoluteTranslation;

    ReevaluateChildren(upper);
    ReevaluateChildren(lower);
}

void Model::ApplyConstraint(const uint8_t* record) {
    const uint8_t flags = record[5];
    const int32_t constrained = RecordBone(record, 6);
    const int32_t a = RecordBone(record, 8);
    const int32_t b = RecordBone(record, 10);
    const float weights[3] = {RecordFloat(record, 12), RecordFloat(record, 16), RecordFloat(record, 20)};
    EnsureBone(a);
    EnsureBone(b);
    const int32_t parent = m_resource->GetParent(constrained);
    EnsureBone(parent);
    const int32_t parentIndex = ValidBone(parent) ? parent : -1;
    const ModelNodeRecord& node = m_resource->nodes[constrained + 1];
    const ModelBoneTransform& from = m_transforms[a];
    const ModelBoneTransform& to = m_transforms[b];
    auto lerp = [](const Vector4& p, const Vector4& q, float t) {
        return Vector4{p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t, p.z + (q.z - p.z) * t, p.w + (q.w - p.w) * t};
    };

    const Vector4 translation = (flags & 1) != 0 ? lerp(from.translation, to.translation, weights[0])
                                                 : TransformPoint(node.translation, m_boneMatrices[parentIndex]);
    Quaternion rotation;
    if ((flags & 2) != 0) {
        Quaternion::Slerp(&rotation, from.rotation, to.rotation, weights[1]);
    } else {
        rotation = m_transforms[parentIndex].rotation;
        rotation.Multiply(node.rotation);
    }
    const Vector4 scale = (flags & 4) != 0 ? lerp(from.scale, to.scale, weights[2]) : m_transforms[parentIndex].scale;

    StoreBone(constrained, translation, rotation, scale);
    ModelPoseInput& input = m_poseInputs[constrained];
    constexpr float kDegreesPerRadian = 57.295776f;
    float angles[3] = {};
    rotation.ToEulerAngles(&angles[0], &angles[1], &angles[2]);
    input.translation = translation;
    input.rotation = {angles[0] * kDegreesPerRadian, angles[1] * kDegreesPerRadian, angles[2] * kDegreesPerRadian, 0.0f};
    input.scale = scale;
    input.flags = (input.flags & ~7u) | 0x80070000u;
    ReevaluateChildren(constrained);
}

} // namespace Vantor
