#pragma once
// Live node trees built from a package's node records (the scene tree of a layout file), taken from
// the sprite renderer's node pool, and the groups through which trees are updated and drawn
// together. Every walk of a tree runs under the sprite lock.

#include "engine/graphics/SpriteTransform.h"

#include <cstdint>

namespace Vantor::Kestra {
class EmDrawContext;
}

namespace Vantor {

class Emitter;
struct SpriteMaterial;

namespace EffectNodeFlag {
constexpr uint32_t kAnchorLeft = 0x100;
constexpr uint32_t kAnchorRight = 0x200;
constexpr uint32_t kAnchorTop = 0x400;
constexpr uint32_t kAnchorBottom = 0x800;
constexpr uint32_t kHidden = 0x10000;
constexpr uint32_t kFoldOwnTransform = 0x20000;
} // namespace EffectNodeFlag

class EffectNode {
public:
    // Builds the tree of node `index` of the package (a checked layout file) from the renderer's
    // node pool; emitters get `context`. Null for a bad index or an empty pool.
    static EffectNode* Create(const uint8_t* package, int32_t index, void* context);

    // Releases the children and the emitter and gives the node back to the pool.
    void Release();
    // A copy of the tree (emitters cloned by their emitters); null, with nothing taken, when the
    // pool cannot hold the whole copy.
    EffectNode* Clone() const;
    // Initial flags and the default transform again; the emitters rewind, then the children.
    void Rewind();
    void Update();
    // BeginDraw, DrawSubtree, SetDefaultState.
    void DrawTree(Kestra::EmDrawContext& context);
    // Every drawable emitter not of a hidden node, depth first, each bound against the material
    // drawn before it (`previous`, updated).
    void DrawSubtree(Kestra::EmDrawContext& context, SpriteMaterial& previous);
    void SetEmitterContext(void* context);
    void SetTechnique(int32_t id, int32_t index);
    void SetTechniqueByName(const char* name, int32_t index);
    // Clock setters: 32.32 fixed point, whole frames, float frames, or float frames times each
    // emitter's rate. Emitters first, then the children.
    void AdvanceClock(int64_t value);
    void AdvanceClockInt(int32_t value) { AdvanceClock(static_cast<int64_t>(value) << 32); }
    void AdvanceClockFloat(float value);
    void AdvanceClockByRate(float value);
    void SetClock(int64_t value);
    void SetClockInt(int32_t value) { SetClock(static_cast<int64_t>(value) << 32); }
    void SetClockFloat(float value);
    void SetClockByRate(float value);
    void SetClockSpeed(int64_t value);
    void SetClockSpeedInt(int32_t value) { SetClockSpeed(static_cast<int64_t>(value) << 32); }
    void SetClockSpeedFloat(float value);
    // Each emitter's speed becomes its rate / value; 0 is ignored.
    void SetClockSpeedDivisor(int32_t value);
    // 1 when the emitter (if any) and every child report finished.
    int32_t IsFinished() const;
    // Appends the tree's drawable emitters (not those of hidden nodes) to the renderer's draw list.
    void Collect();

    int32_t GetChildCount() const;
    EffectNode* GetChild(int32_t index) const;
    EffectNode* GetFirstChild() const { return m_firstChild; }
    EffectNode* GetNextSibling() const { return m_nextSibling; }
    EffectNode* GetParent() const { return m_parent; }
    // The first child whose name equals `name` in the first 32 characters, or null.
    EffectNode* FindChild(const char* name) const;
    // Depth first: each child is compared, then searched.
    EffectNode* FindDescendant(const char* name) const;
    const void* GetNodeRecord() const { return m_record; }
    void* GetUserPointer() const { return m_userPointer; }
    void SetFlags(uint32_t mask) { m_flags |= mask; }
    void ClearFlags(uint32_t mask) { m_flags &= ~mask; }
    Emitter* GetEmitter() const { return m_emitter; }
    SpriteTransform* GetTransform() { return &m_transform; }
    const char* GetName() const;
    const uint8_t* GetPackage() const { return m_package; }
    uint32_t GetFlags() const { return m_flags; }
    void ChangeFlags(uint32_t mask, bool set) { m_flags = set ? (m_flags | mask) : (m_flags & ~mask); }
    void SetUserData(uint32_t value, void* pointer) {
        m_userValue = value;
        m_userPointer = pointer;
    }
    uint32_t GetUserValue() const { return m_userValue; }

private:
    EffectNode() = default;
    ~EffectNode() = default;
    // False when the index is bad, the tree is deeper than the package has nodes, or a child
    // cannot be taken from the pool.
    bool Build(const uint8_t* package, int32_t index, void* context, int32_t depth);
    static EffectNode* CreateAt(const uint8_t* package, int32_t index, void* context, int32_t depth);
    EffectNode* CloneUnder(EffectNode* parent) const;

    const uint8_t* m_package = nullptr;
    const void* m_record = nullptr;
    uint32_t m_flags = 0;
    EffectNode* m_firstChild = nullptr;
    EffectNode* m_nextSibling = nullptr;
    EffectNode* m_parent = nullptr;
    Emitter* m_emitter = nullptr;
    SpriteTransform m_transform;
    uint32_t m_userValue = 0;
    void* m_userPointer = nullptr;
};

// Selection of group operations: mode 0 entries sharing a bit with the mask, 1 entries whose bits are
// all in the mask, 2 entries whose mask equals it, 3 all entries.
class EffectNodeGroup {
public:
    struct GroupEntry {
        GroupEntry* next;
        GroupEntry* previous;
        uint32_t mask;
        EffectNode* node;
        uint32_t flags; // bit 0 remove when finished, bit 1 do not add a node twice
        int64_t clock;
        int64_t delay;
    };

    // A group with its two sentinels taken from the renderer's list-node pool; null when they cannot
    // be had.
    static EffectNodeGroup* Create();
    // Removes every entry and gives the sentinels back; deletes the group.
    void Delete();

    void Add(EffectNode* node, uint32_t mask, uint32_t flags, float startDelay);
    void Remove(uint32_t mask, int32_t mode);
    void RemoveNode(EffectNode* node);
    void Rewind(uint32_t mask, int32_t mode);
    void Update(uint32_t mask, int32_t mode);
    // Collects the selected trees whose delay has passed, then draws the renderer's draw list into
    // the context and empties it.
    void DrawEntries(Kestra::EmDrawContext& context, uint32_t mask, int32_t mode, int32_t sortOrder);
    void SetTechnique(int32_t id, int32_t value, uint32_t mask, int32_t mode);
    void SetTechniqueByName(const char* name, int32_t value, uint32_t mask, int32_t mode);
    void AdvanceClock(int64_t value, uint32_t mask, int32_t mode);
    void AdvanceClockInt(int32_t value, uint32_t mask, int32_t mode);
    void AdvanceClockByRate(float value, uint32_t mask, int32_t mode);
    void AdvanceClockFloat(float value, uint32_t mask, int32_t mode);
    void SetClock(int64_t value, uint32_t mask, int32_t mode);
    void SetClockInt(int32_t value, uint32_t mask, int32_t mode);
    void SetClockByRate(float value, uint32_t mask, int32_t mode);
    void SetClockFloat(float value, uint32_t mask, int32_t mode);
    void SetClockSpeed(int64_t value, uint32_t mask, int32_t mode);
    void SetClockSpeedInt(int32_t value, uint32_t mask, int32_t mode);
    void SetClockSpeedDivisor(int32_t value, uint32_t mask, int32_t mode);
    void SetClockSpeedFloat(float value, uint32_t mask, int32_t mode);
    void ChangeFlags(uint32_t flags, bool set, uint32_t mask, int32_t mode);
    int32_t AllFinished(uint32_t mask, int32_t mode) const;
    int32_t Contains(const EffectNode* node) const;
    int32_t Count() const;

    static bool Selects(uint32_t entryMask, uint32_t mask, int32_t mode);

private:
    EffectNodeGroup() = default;
    ~EffectNodeGroup() = default;
    void Unlink(GroupEntry* entry);
    template <class Action> void ForSelected(uint32_t mask, int32_t mode, Action action);

    GroupEntry* m_head = nullptr;
    GroupEntry* m_tail = nullptr;
};

// A new, empty group (its sentinels from the renderer's list-node pool), or null.
EffectNodeGroup* CreateEffectNodeGroup();

} // namespace Vantor
