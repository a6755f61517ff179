#pragma once
// Skeletons of model resources: the skeleton section as read into a Skeleton with its bone-name
// index, attach points on named bones with the model's attach-point list, and the bone retarget
// maps through which motions made for one skeleton play on another, cached per source skeleton.
// Shared skeletons are released through the skeleton registry (ModelInstanceRegistries.h); the
// rest runs on the thread that loads or draws the model.

#include "engine/core/Heap.h"
#include "engine/core/Matrix44.h"
#include "engine/core/model/ModelInstanceRegistries.h"

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace Vantor {

// Position (4 floats), rotation quaternion (x, y, z, w), scale (4 floats).
struct BoneTransform {
    float position[4] = {0, 0, 0, 1};
    float rotation[4] = {0, 0, 0, 1};
    float scale[4] = {1, 1, 1, 1};
};
static_assert(sizeof(BoneTransform) == 48);

class Skeleton : public HeapObject {
public:
    Skeleton() = default;
    Skeleton(const Skeleton&) = delete;
    Skeleton& operator=(const Skeleton&) = delete;
    virtual ~Skeleton() = default;

    // Appends a bone with the name (entered in the index); returns its number.
    int32_t AddBone(const std::string& name);
    // The bone number of the name compared upper-cased (ASCII), or -1 (also for an empty name).
    int32_t FindBoneIndex(const std::string& name) const;

    int32_t GetBoneCount() const { return static_cast<int32_t>(m_names.size()); }
    // The bone's name, or "" for a bone without one or a number out of range.
    const std::string& GetBoneName(int32_t bone) const;
    // Rest transform of the bone; -1 gives the default transform in front of the table. Null
    // without a rest table or for a number out of range.
    const BoneTransform* GetRestTransform(int32_t bone) const;
    bool HasRestTransforms() const { return m_restTransforms.size() > 1; }
    // The two identity values (0 = not set).
    int32_t GetIdentity(int32_t which) const { return which == 0 ? m_identity[0] : m_identity[1]; }
    void SetIdentity(int32_t first, int32_t second) { m_identity = {first, second}; }

    SharedInstanceHeader header; // key (instance id) and reference count
    int32_t sectionValue = -1;   // the section's byte 2, -1 without a section
    std::vector<std::array<uint8_t, 8>> hierarchy;
    std::vector<Matrix44> matrices;
    std::vector<std::array<uint8_t, 12>> constraintsKind0;
    std::vector<std::array<uint8_t, 20>> constraintsKind1;
    std::vector<std::array<uint8_t, 8>> secondTable;

private:
    friend Skeleton* CreateSkeleton(const uint8_t* resource, uint64_t size, int32_t key);

    std::vector<std::string> m_names;
    std::unordered_map<std::string, int32_t> m_index; // upper-cased name -> bone
    std::vector<BoneTransform> m_restTransforms;      // [0] is the default transform (bone -1)
    std::array<int32_t, 2> m_identity{{0, 0}};
};

// True when two bone names are equal with ASCII letter case ignored.
bool SameBoneName(const std::string& a, const std::string& b);

// The skeleton of a model resource (the section at the offset in the resource's byte 16), with
// count 1 and the key, while the skeleton registry exists; null without the registry, when memory
// runs out, or (logged) when an offset, table, name, constraint chain or terminator lies outside
// the resource. An offset of 0 in the resource gives a skeleton without bones.
Skeleton* CreateSkeleton(const uint8_t* resource, uint64_t size, int32_t key);

class AttachPoint : public HeapObject {
public:
    std::string boneName;
    std::string name;
    bool hasBoneName = false;
    bool hasName = false;
    int32_t bone = -1;
    int32_t listIndex = -1;
    BoneTransform transforms[3];
    // The rotation as a matrix with its rows scaled by the scale, the position as the fourth row.
    Matrix44 matrix;
};

// A new attach point (null names: absent), or null when memory runs out.
AttachPoint* CreateAttachPoint(const char* boneName, const char* name, const BoneTransform& transform);

// The attach points of a model, with the model's skeleton (used, not owned; may be null).
class AttachPointList {
public:
    explicit AttachPointList(const Skeleton* skeleton = nullptr) : m_skeleton(skeleton) {}
    ~AttachPointList();
    AttachPointList(const AttachPointList&) = delete;
    AttachPointList& operator=(const AttachPointList&) = delete;

    // -1 when the point is already in a list (or null); otherwise binds its bone by name (-1
    // without a skeleton), appends it as owned and returns its index.
    int32_t Add(AttachPoint* point);
    // Creates and adds the attach points of the resource's table (offset at byte 24) in table
    // order. The number added, or -1 (logged) when the table lies outside the resource.
    int32_t AddFromResource(const uint8_t* resource, uint64_t size);

    int32_t GetCount() const { return static_cast<int32_t>(m_points.size()); }
    AttachPoint* Get(int32_t index) const;

private:
    struct Entry {
        AttachPoint* point;
        bool owned;
    };
    const Skeleton* m_skeleton;
    std::vector<Entry> m_points;
};

class NodeNameList;

// Maps the bones (nodes) of a source skeleton or node list to those of a target of the same names.
class BoneRetargetMap {
public:
    virtual ~BoneRetargetMap() = default;
    virtual int32_t GetTargetBone(int32_t bone) const;
    virtual float GetScale(int32_t bone) const;
    virtual int32_t IsIdentity() const { return m_identity; }

    // The map shared by skeletons of equal identity values: bone i, scale 1.
    static const BoneRetargetMap& GetSharedIdentity();

    // Fills the map for the pair: per source node the first target node of its name (letter case
    // ignored) or -1, and the ratio of the two rest translations' lengths (1 without rest poses).
    void Compute(const Skeleton& source, const Skeleton& target);
    void Compute(const NodeNameList& source, const NodeNameList& target);

    int32_t targetIdentity[2] = {0, 0};
    int32_t computed = 0;

private:
    std::vector<int32_t> m_targets;
    std::vector<float> m_scales;
    int32_t m_identity = 0;
};

// The ring of 16 map slots that skeleton map caches keep: the slots from start to end are searched
// for one that `matches`; without one the slot at end is built (`build`), end moves on and, when
// it meets start, the oldest slot is dropped, so at most 15 maps stay. Hits do not reorder.
template <class Map, class Matches, class Build>
Map* FindOrBuildInRing(Map* slots, int32_t& start, int32_t& end, Matches matches, Build build) {
    constexpr int32_t kRingSlots = 16;
    for (int32_t slot = start; slot != end; slot = (slot + 1) % kRingSlots) {
        if (matches(slots[slot])) {
            return &slots[slot];
        }
    }
    Map& taken = slots[end];
    build(taken);
    end = (end + 1) % kRingSlots;
    if (end == start) {
        start = (start + 1) % kRingSlots;
    }
    return &taken;
}

// The retarget maps of one source skeleton or node list (the cache keeps a copy of the list): a
// ring of at most 15 of 16 slots; hits do not reorder.
class BoneRetargetCache : public HeapObject {
public:
    static constexpr int32_t kSlots = 16;
    static constexpr size_t kListStorage = 32;

    explicit BoneRetargetCache(const Skeleton* source);
    explicit BoneRetargetCache(const NodeNameList& source);
    ~BoneRetargetCache();
    BoneRetargetCache(const BoneRetargetCache&) = delete;
    BoneRetargetCache& operator=(const BoneRetargetCache&) = delete;

    // The map for the target (see the ring rules); null for a null target or without a source.
    // Sources and targets of equal non-zero identifiers share the identity map.
    const BoneRetargetMap* Get(const Skeleton* target);
    const BoneRetargetMap* Get(const NodeNameList& target);
    // The copy of the source list (an empty list without a source).
    const NodeNameList& GetSourceList() const { return *m_list; }

    int32_t GetStart() const { return m_start; }
    int32_t GetEnd() const { return m_end; }
    // How many maps have been computed since construction (for inspection).
    int32_t GetComputeCount() const { return m_computes; }

private:
    alignas(8) unsigned char m_listStorage[kListStorage];
    NodeNameList* m_list = nullptr;
    bool m_hasSource = false;
    BoneRetargetMap m_maps[kSlots];
    int32_t m_start = 0;
    int32_t m_end = 0;
    int32_t m_computes = 0;
};

} // namespace Vantor
