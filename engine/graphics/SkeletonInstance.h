#pragma once
// Skeleton instances: the posed skeleton of one model on screen. Per node it keeps the rest, local
// and world transforms (each array led by an identity entry at index -1, so a root reads the
// identity as its parent), node matrices and, when the skeleton has inverse bind matrices,
// skinning matrices; it applies the skeleton's blend constraints, holds the part sets attached to
// it by slot and the model's locators. Model code writes the local transforms each frame, then
// runs UpdateWorld, ApplyConstraints, UpdateMatrices and UpdateSkinning(0). The arrays live in one
// block of the engine heap. One thread per instance.

#include "engine/core/Matrix44.h"
#include "engine/core/model/Skeleton.h"

#include <cstdint>
#include <map>
#include <vector>

namespace Vantor {

class MotionPlayer;
class PartSet;
class SkeletonInstance;
struct ModelGeometry;

// The world transform of a node from its parent's world transform and its local transform.
BoneTransform ComposeTransform(const BoneTransform& parent, const BoneTransform& local);

// Copies the player's pose into the instance's local transforms, node by node of the same name:
// each channel the player drove this time, else the instance's rest value. Nodes the player does
// not name keep their local transforms. Nothing without a player.
void CopyMotionPose(MotionPlayer* player, SkeletonInstance& instance);

// The node whose name ends with `suffix` (ASCII letter case ignored; the first such node), or
// 0xFFFF when there is none.
uint16_t FindBoneBySuffix(const SkeletonInstance& instance, const char* suffix);

class SkeletonInstance {
public:
    // Bytes of a blend constraint record: flags (byte 1), target and sources A and B (i16 at 2, 4,
    // 6), translation, rotation and scale weights (f32 at 8, 12, 16).
    static constexpr uint32_t kConstraintBytes = 20;

    // An instance of the skeleton image (`size` bytes; the skeleton section at its u32 0x10, the
    // part data at 0x14, the locator table at 0x18): local pose = rest pose, world pose, node and
    // skinning matrices computed; the part data attached at slot 0, owned. Null for a null image,
    // without the skeleton registry, for a skeleton section the skeleton reader refuses, or when
    // memory runs out. An image without a skeleton section gives an instance without nodes.
    static SkeletonInstance* Create(const uint8_t* image, uint64_t size);
    // Destroy, then free the block (null does nothing).
    static void Delete(SkeletonInstance* instance);

    SkeletonInstance(const SkeletonInstance&) = delete;
    SkeletonInstance& operator=(const SkeletonInstance&) = delete;

    // Releases the locators, every owned attached set and the skeleton reference.
    void Destroy();

    void UpdateWorld();
    void UpdateWorldFrom(int32_t node);
    void UpdateSubtree(int32_t node);
    void ApplyConstraints();
    void ApplyConstraint(const uint8_t* record);
    void UpdateMatrices();
    // Skinning matrices of every node (all non-zero) or of the used nodes only.
    void UpdateSkinning(int32_t all);

    // 0 for null, or when the set is attached at another slot; 1 when attached (again) here. A
    // set at the slot before is detached. Binds the set's mesh nodes and palettes by name.
    int32_t Attach(PartSet* set, int32_t slot, int32_t owned);
    // 1 when a set was detached (an owned one destroyed), 0 for an empty slot.
    int32_t Detach(int32_t slot);
    PartSet* FindAttachment(int32_t slot) const;
    // Marks the nodes some attached set's palettes use (only with skinning matrices).
    void UpdateUsedNodes();

    Skeleton* GetResource() const { return m_resource; }
    int32_t GetTag() const { return m_tag; }
    uint32_t GetNodeCount() const { return m_nodeCount; }
    // Node -1 is the identity entry.
    BoneTransform& RestPose(int32_t node) { return m_rest[node]; }
    BoneTransform& LocalPose(int32_t node) { return m_local[node]; }
    BoneTransform& WorldPose(int32_t node) { return m_world[node]; }
    // The world pose of a node index as FindBoneBySuffix answers it: an index with bit 15 set, or
    // one past the nodes, gives the identity entry.
    const BoneTransform& GetWorldPose(uint16_t node) const {
        return (node & 0x8000u) != 0 || node >= m_nodeCount ? m_world[-1] : m_world[node];
    }
    Matrix44* NodeMatrices() { return m_matrices; }
    Matrix44* SkinningMatrices() { return m_skinning; }
    AttachPointList& GetLocators() { return m_locators; }
    // Maps of this skeleton's nodes onto other node lists (motion sets) by name.
    BoneRetargetCache& GetNodeMaps() { return m_nodeMaps; }
    const std::vector<uint8_t>& GetUsedNodes() const { return m_used; }

private:
    struct Attachment {
        PartSet* set;
        int32_t owned;
    };

    explicit SkeletonInstance(Skeleton* resource) : m_resource(resource), m_nodeMaps(resource), m_locators(resource) {}
    int32_t Parent(int32_t node) const;
    int32_t FirstChild(int32_t node) const;
    int32_t NextSibling(int32_t node) const;
    void ComposeNode(int32_t node);
    void DestroySet(const Attachment& attachment);

    Skeleton* m_resource = nullptr;
    std::map<int32_t, Attachment> m_attachments;
    int32_t m_tag = -1;
    uint32_t m_nodeCount = 0;
    BoneTransform* m_rest = nullptr;  // index -1 valid
    BoneTransform* m_local = nullptr; // index -1 valid
    BoneTransform* m_world = nullptr; // index -1 valid
    Matrix44* m_matrices = nullptr;   // index -1 valid
    Matrix44* m_skinning = nullptr;   // null without inverse bind matrices
    BoneRetargetCache m_nodeMaps;
    AttachPointList m_locators;
    std::vector<uint8_t> m_used;
    ModelGeometry* m_partData = nullptr; // made from the image's part data, released on Destroy
};

} // namespace Vantor
