#pragma once
// The skeleton map cache of a model: maps the bones of this model's skeleton to the bones of the
// same names in another skeleton, so that an animation made for one drives the other. Skeletons
// are read through their bone names and identifiers (a loaded Skeleton or the skeleton block of a
// model or animation image). At most 15 maps stay cached; hits do not reorder. Used by the thread
// that animates the model.

#include <cstdint>
#include <vector>

namespace Vantor {

class Skeleton;

// What a map reads of a skeleton: its bone count, its two identifiers and its bone names. The
// owner must outlive the view.
struct BoneNameView {
    const void* owner = nullptr;
    int32_t boneCount = 0;
    int32_t identifiers[2] = {0, 0};
    const char* (*name)(const void* owner, int32_t bone) = nullptr;

    // The bone's name ("" out of range or without names).
    const char* GetName(int32_t bone) const;
    static BoneNameView Of(const Skeleton& skeleton);
    // A skeleton block of an image that CheckSkeletonBlock accepted (layout in ModelImage.h).
    static BoneNameView OfBlock(const uint8_t* block);
};

class SkeletonMap {
public:
    virtual ~SkeletonMap() = default;
    // The other skeleton's bone for this skeleton's bone, or -1.
    virtual int32_t Map(int32_t bone) const;
    virtual int32_t IsIdentity() const { return m_identity; }

    // The one map that answers every bone with itself.
    static const SkeletonMap& GetIdentity();
    // Store the identifiers; for every bone of `self` the first bone of `other` of the same name
    // (letter case ignored), or -1.
    void Build(const Skeleton& self, const Skeleton& other);
    void Build(const BoneNameView& self, const BoneNameView& other);

    int32_t identifiers[2] = {0, 0};
    int32_t needsBuild = 1;

private:
    std::vector<int32_t> m_indices;
    int32_t m_identity = 0;
};

class SkeletonMapCache {
public:
    static constexpr int32_t kEntries = 16;

    // A cache for the skeleton, placed at `place` or (null) owned on the engine heap; null when
    // memory runs out.
    static SkeletonMapCache* Create(const Skeleton* skeleton, void* place);
    static SkeletonMapCache* Create(const BoneNameView& skeleton, void* place);
    // Destroys the cache; its memory is freed only when the cache owns it.
    void Release();

    // The identity map when the other skeleton's identifiers equal this one's; otherwise the
    // cached map for the other skeleton, built when it is not in the ring. Null for null.
    const SkeletonMap* Get(const Skeleton* other);
    const SkeletonMap* Get(const BoneNameView& other);

    int32_t GetBuildCount() const { return m_builds; }

private:
    explicit SkeletonMapCache(const BoneNameView& skeleton, bool owned) : m_skeleton(skeleton), m_owned(owned) {}

    BoneNameView m_skeleton;
    int32_t m_start = 0;
    int32_t m_end = 0;
    bool m_owned;
    int32_t m_builds = 0;
    SkeletonMap m_entries[kEntries];
};

} // namespace Vantor
