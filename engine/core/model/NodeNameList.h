#pragma once
// Node name lists: one interface over the node names of a motion set's node block or of a
// skeleton, with the list's tag, rest pose and two identifiers, so that players, node maps and
// skeleton instances compare nodes by name whatever holds them. A list reads data it does not own;
// the data must outlive it. Lists can be copied in place (GetSize, GetAlignment, CloneInto) into
// storage their user owns. Read-only after construction except for the tag; any thread.

#include "engine/core/model/Skeleton.h"

#include <cstddef>
#include <cstdint>

namespace Vantor {

class NodeNameList {
public:
    virtual int32_t Count() const = 0;
    // Null out of range or for a node without a name.
    virtual const char* GetName(int32_t index) const = 0;
    // The first node whose name equals `name` with ASCII letter case ignored, or -1 (also for null).
    int32_t Find(const char* name) const;
    virtual int32_t GetTag() const { return m_tag; }
    virtual void SetTag(int32_t tag) { m_tag = tag; }
    // 48 bytes per node (translation, rotation quaternion, scale), or null.
    virtual const BoneTransform* GetRestPose() const = 0;
    virtual uint32_t GetIdA() const = 0;
    virtual uint32_t GetIdB() const = 0;
    virtual size_t GetAlignment() const = 0;
    virtual size_t GetSize() const = 0;
    // Copies the list into `memory` (GetSize bytes at GetAlignment) and returns the copy; null
    // memory gives null.
    virtual NodeNameList* CloneInto(void* memory) const = 0;
    // Destroys a list made by CloneInto (its memory stays with its owner).
    void Release() { this->~NodeNameList(); }
    virtual ~NodeNameList() = default;

protected:
    explicit NodeNameList(const void* data, int32_t tag) : m_data(data), m_tag(tag) {}
    const void* m_data;
    int32_t m_tag;
};

class EmptyNodeList final : public NodeNameList {
public:
    EmptyNodeList() : NodeNameList(nullptr, -1) {}
    int32_t Count() const override { return 0; }
    const char* GetName(int32_t) const override { return nullptr; }
    void SetTag(int32_t) override {}
    const BoneTransform* GetRestPose() const override { return nullptr; }
    uint32_t GetIdA() const override { return 0; }
    uint32_t GetIdB() const override { return 0; }
    size_t GetAlignment() const override { return alignof(EmptyNodeList); }
    size_t GetSize() const override { return sizeof(EmptyNodeList); }
    NodeNameList* CloneInto(void* memory) const override;
};

// The node block of a motion-set image, checked by MotionSetNodeList::Check first: node count
// (u16 at 0), tag (i16 at 2), name table (u32 at 8), rest pose (u32 at 12), mirror table (u32 at
// 24), identifiers (u32 at 28 and 32); offsets from the block, 0 = none.
class MotionSetNodeList final : public NodeNameList {
public:
    static constexpr uint32_t kBlockBytes = 36;
    static constexpr uint32_t kNameTable = 8;
    static constexpr uint32_t kRestPose = 12;
    static constexpr uint32_t kMirrorTable = 24;
    static constexpr uint32_t kIdA = 28;
    static constexpr uint32_t kIdB = 32;

    // Whether the block at `offset` of an image of `size` bytes, its name table with every name's
    // end, its rest pose and its mirror table lie inside the image.
    static bool Check(const uint8_t* image, uint64_t size, uint64_t offset);

    explicit MotionSetNodeList(const uint8_t* block);
    int32_t Count() const override;
    const char* GetName(int32_t index) const override;
    const BoneTransform* GetRestPose() const override;
    uint32_t GetIdA() const override { return Word(kIdA); }
    uint32_t GetIdB() const override { return Word(kIdB); }
    size_t GetAlignment() const override { return alignof(MotionSetNodeList); }
    size_t GetSize() const override { return sizeof(MotionSetNodeList); }
    NodeNameList* CloneInto(void* memory) const override;
    const uint8_t* GetBlock() const { return static_cast<const uint8_t*>(m_data); }

private:
    uint32_t Word(uint32_t offset) const;
};

class SkeletonNodeList final : public NodeNameList {
public:
    explicit SkeletonNodeList(const Skeleton& skeleton);
    int32_t Count() const override;
    const char* GetName(int32_t index) const override;
    const BoneTransform* GetRestPose() const override;
    uint32_t GetIdA() const override;
    uint32_t GetIdB() const override;
    size_t GetAlignment() const override { return alignof(SkeletonNodeList); }
    size_t GetSize() const override { return sizeof(SkeletonNodeList); }
    NodeNameList* CloneInto(void* memory) const override;

private:
    const Skeleton& Source() const { return *static_cast<const Skeleton*>(m_data); }
};

} // namespace Vantor
