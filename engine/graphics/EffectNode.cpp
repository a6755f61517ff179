#include "engine/graphics/EffectNode.h"

#include "engine/core/Heap.h"
#include "engine/core/Log.h"
#include "engine/graphics/Emitter.h"
#include "engine/graphics/LayoutFile.h"
#include "engine/graphics/SpriteRenderer.h"
#include "engine/graphics/TechniqueRegistry.h"

#include <atomic>
#include <cstring>
#include <new>

namespace Vantor {

static_assert(sizeof(EffectNode) <= SpriteRenderer::kNodeBytes, "an effect node fits its pool item");
static_assert(sizeof(EffectNodeGroup::GroupEntry) <= SpriteRenderer::kListNodeBytes,
              "a group entry fits its pool item");

namespace {
std::atomic<EmitterCreator> g_emitterCreator{nullptr};

// Holds the sprite lock for a scope.
class EffectNodeLockScope {
public:
    EffectNodeLockScope() { AcquireSpriteLock(); }
    ~EffectNodeLockScope() { ReleaseSpriteLock(); }
    EffectNodeLockScope(const EffectNodeLockScope&) = delete;
    EffectNodeLockScope& operator=(const EffectNodeLockScope&) = delete;
};
} // namespace

void SetEmitterCreator(EmitterCreator creator) {
    g_emitterCreator.store(creator);
}

Emitter* CreateEmitter(const uint8_t* package, int32_t emitterIndex, void* context) {
    const EmitterCreator creator = g_emitterCreator.load();
    if (creator == nullptr) {
        static std::atomic<bool> logged{false};
        if (!logged.exchange(true)) {
            LogPrint("EffectNode", "no emitter loader installed: effect nodes draw nothing");
        }
        return nullptr;
    }
    return creator(package, emitterIndex, context);
}

void* TakeEmitter() {
    return SpriteRenderer::GetInstance().GetEmitterPool().Take();
}

bool AppendToDrawList(Emitter* emitter) {
    return emitter != nullptr && SpriteRenderer::GetInstance().AddItem(emitter);
}

// ---- EffectNode ---------------------------------------------------------------------------------

EffectNode* EffectNode::Create(const uint8_t* package, int32_t index, void* context) {
    return CreateAt(package, index, context, 0);
}

EffectNode* EffectNode::CreateAt(const uint8_t* package, int32_t index, void* context, int32_t depth) {
    void* item = SpriteRenderer::GetInstance().GetNodePool().Take();
    if (item == nullptr) {
        return nullptr;
    }
    auto* node = new (item) EffectNode();
    if (!node->Build(package, index, context, depth)) {
        node->Release();
        return nullptr;
    }
    return node;
}

bool EffectNode::Build(const uint8_t* package, int32_t index, void* context, int32_t depth) {
    if (package == nullptr) {
        return false;
    }
    const LayoutFile::SceneRecord* record = LayoutFile::GetScene(package, index);
    if (record == nullptr) {
        return false;
    }
    // A tree deeper than the package has nodes runs in a cycle.
    if (depth >= LayoutFile::GetHeader(package)->sceneCount) {
        LogPrint("EffectNode", "node %d: the tree is deeper than the package has nodes", index);
        return false;
    }
    m_package = package;
    m_record = record;
    m_flags = record->flags;
    EffectNodeLockScope lock;
    PushSpriteTransform();
    if (record->node != 0) {
        const auto* nodeRecord = LayoutFile::At<LayoutFile::NodeRecord>(package, record->node);
        m_emitter = CreateEmitter(package, nodeRecord->nodeIndex, context);
        if (m_emitter != nullptr) {
            m_emitter->Refresh();
        }
    }
    bool complete = true;
    EffectNode* previous = nullptr;
    for (const auto* link = LayoutFile::At<LayoutFile::ChildLink>(package, record->firstChild); link != nullptr;
         link = LayoutFile::At<LayoutFile::ChildLink>(package, link->next)) {
        EffectNode* child = CreateAt(package, link->childScene, context, depth + 1);
        if (child == nullptr) {
            complete = false; // the tree cannot be completed: the caller gives it back whole
            break;
        }
        child->m_parent = this;
        if (previous == nullptr) {
            m_firstChild = child;
        } else {
            previous->m_nextSibling = child;
        }
        previous = child;
    }
    PopSpriteTransform();
    return complete;
}

EffectNode* EffectNode::Clone() const {
    EffectNodeLockScope lock;
    return CloneUnder(nullptr);
}

EffectNode* EffectNode::CloneUnder(EffectNode* parent) const {
    void* item = SpriteRenderer::GetInstance().GetNodePool().Take();
    if (item == nullptr) {
        return nullptr;
    }
    auto* copy = new (item) EffectNode();
    copy->m_package = m_package;
    copy->m_record = m_record;
    copy->m_flags = m_flags;
    copy->m_transform = m_transform;
    copy->m_userValue = m_userValue;
    copy->m_userPointer = m_userPointer;
    copy->m_parent = parent;
    if (m_emitter != nullptr) {
        copy->m_emitter = m_emitter->Clone();
    }
    EffectNode* previous = nullptr;
    for (const EffectNode* child = m_firstChild; child != nullptr; child = child->m_nextSibling) {
        EffectNode* childCopy = child->CloneUnder(copy);
        if (childCopy == nullptr) {
            copy->Release();
            return nullptr;
        }
        if (previous == nullptr) {
            copy->m_firstChild = childCopy;
        } else {
            previous->m_nextSibling = childCopy;
        }
        previous = childCopy;
    }
    return copy;
}

void EffectNode::Rewind() {
    EffectNodeLockScope lock;
    if (m_record != nullptr) {
        m_flags = static_cast<const LayoutFile::SceneRecord*>(m_record)->flags;
    }
    m_transform = DefaultSpriteTransform();
    PushSpriteTransform();
    if (m_emitter != nullptr) {
        m_emitter->Rewind();
        m_emitter->Refresh();
    }
    for (EffectNode* child = m_firstChild; child != nullptr; child = child->m_nextSibling) {
        child->Rewind();
    }
    PopSpriteTransform();
}

EffectNode* EffectNode::FindChild(const char* name) const {
    if (name == nullptr) {
        return nullptr;
    }
    for (EffectNode* child = m_firstChild; child != nullptr; child = child->m_nextSibling) {
        if (std::strncmp(child->GetName(), name, 32) == 0) {
            return child;
        }
    }
    return nullptr;
}

EffectNode* EffectNode::FindDescendant(const char* name) const {
    if (name == nullptr) {
        return nullptr;
    }
    for (EffectNode* child = m_firstChild; child != nullptr; child = child->m_nextSibling) {
        if (std::strncmp(child->GetName(), name, 32) == 0) {
            return child;
        }
        if (EffectNode* found = child->FindDescendant(name)) {
            return found;
        }
    }
    return nullptr;
}

void EffectNode::SetEmitterContext(void* context) {
    if (m_emitter != nullptr) {
        m_emitter->SetContext(context);
    }
    for (EffectNode* child = m_firstChild; child != nullptr; child = child->m_nextSibling) {
        child->SetEmitterContext(context);
    }
}

void EffectNode::SetTechniqueByName(const char* name, int32_t index) {
    SetTechnique(TechniqueRegistry::GetInstance().Find(name), index);
}

void EffectNode::AdvanceClockFloat(float value) {
    AdvanceClock(SpriteFixedFromFloat(value));
}

void EffectNode::SetClockFloat(float value) {
    SetClock(SpriteFixedFromFloat(value));
}

void EffectNode::SetClockSpeedFloat(float value) {
    SetClockSpeed(SpriteFixedFromFloat(value));
}

void EffectNode::AdvanceClockByRate(float value) {
    if (m_emitter != nullptr) {
        m_emitter->AdvanceClock(SpriteFixedFromFloat(m_emitter->GetRate() * value));
    }
    for (EffectNode* child = m_firstChild; child != nullptr; child = child->m_nextSibling) {
        child->AdvanceClockByRate(value);
    }
}

void EffectNode::SetClockByRate(float value) {
    if (m_emitter != nullptr) {
        m_emitter->SetClock(SpriteFixedFromFloat(m_emitter->GetRate() * value));
    }
    for (EffectNode* child = m_firstChild; child != nullptr; child = child->m_nextSibling) {
        child->SetClockByRate(value);
    }
}

void EffectNode::SetClockSpeedDivisor(int32_t value) {
    if (value == 0) {
        return;
    }
    if (m_emitter != nullptr) {
        m_emitter->SetClockSpeed(SpriteFixedFromFloat(m_emitter->GetRate() / static_cast<float>(value)));
    }
    for (EffectNode* child = m_firstChild; child != nullptr; child = child->m_nextSibling) {
        child->SetClockSpeedDivisor(value);
    }
}

void EffectNode::Release() {
    EffectNode* child = m_firstChild;
    while (child != nullptr) {
        EffectNode* next = child->m_nextSibling;
        child->Release();
        child = next;
    }
    if (m_emitter != nullptr) {
        m_emitter->Release();
    }
    this->~EffectNode();
    SpriteRenderer::GetInstance().GetNodePool().Give(this);
}

void EffectNode::Update() {
    SpriteRenderer& renderer = SpriteRenderer::GetInstance();
    EffectNodeLockScope lock;
    PushSpriteTransform();
    if (SpriteTransform* top = renderer.TopTransform()) {
        if ((m_flags & EffectNodeFlag::kFoldOwnTransform) != 0) {
            top->Accumulate(m_transform);
        }
        const float* margins = renderer.GetMargins();
        top->offsetX = (m_flags & EffectNodeFlag::kAnchorLeft) != 0    ? margins[0]
                       : (m_flags & EffectNodeFlag::kAnchorRight) != 0 ? margins[2]
                                                                        : margins[4];
        top->offsetY = (m_flags & EffectNodeFlag::kAnchorTop) != 0      ? margins[1]
                       : (m_flags & EffectNodeFlag::kAnchorBottom) != 0 ? margins[3]
                                                                         : margins[5];
    }
    if (m_emitter != nullptr) {
        const bool handed = m_userValue != 0 && m_emitter->GetUserValue() == 0;
        if (handed) {
            m_emitter->SetUserData(1, m_userPointer);
        }
        m_emitter->Update();
        if (handed) {
            m_emitter->SetUserData(0, nullptr);
        }
        m_emitter->Refresh();
    }
    for (EffectNode* child = m_firstChild; child != nullptr; child = child->m_nextSibling) {
        const bool handed = m_userValue != 0 && child->m_userValue == 0;
        if (handed) {
            child->SetUserData(m_userValue, m_userPointer);
        }
        child->Update();
        if (handed) {
            child->SetUserData(0, nullptr);
        }
    }
    PopSpriteTransform();
}

void EffectNode::Collect() {
    if ((m_flags & EffectNodeFlag::kHidden) == 0 && m_emitter != nullptr && m_emitter->IsDrawable()) {
        SpriteRenderer::GetInstance().AddItem(m_emitter);
    }
    for (EffectNode* child = m_firstChild; child != nullptr; child = child->m_nextSibling) {
        child->Collect();
    }
}

void EffectNode::DrawTree(Kestra::EmDrawContext& context) {
    EffectNodeLockScope lock;
    SpriteRenderer& renderer = SpriteRenderer::GetInstance();
    renderer.BeginDraw(context);
    SpriteMaterial previous = SpriteMaterial::Neutral();
    DrawSubtree(context, previous);
    renderer.SetDefaultState(context);
}

void EffectNode::DrawSubtree(Kestra::EmDrawContext& context, SpriteMaterial& previous) {
    if ((m_flags & EffectNodeFlag::kHidden) == 0 && m_emitter != nullptr && m_emitter->IsDrawable()) {
        const SpriteMaterial& material = m_emitter->GetDrawState();
        material.BindChanges(context, &previous);
        m_emitter->DrawSelf(context);
        previous = material;
    }
    for (EffectNode* child = m_firstChild; child != nullptr; child = child->m_nextSibling) {
        child->DrawSubtree(context, previous);
    }
}

void EffectNode::SetTechnique(int32_t id, int32_t index) {
    if (m_emitter != nullptr) {
        m_emitter->SetTechnique(id, index);
    }
    for (EffectNode* child = m_firstChild; child != nullptr; child = child->m_nextSibling) {
        child->SetTechnique(id, index);
    }
}

void EffectNode::AdvanceClock(int64_t value) {
    if (m_emitter != nullptr) {
        m_emitter->AdvanceClock(value);
    }
    for (EffectNode* child = m_firstChild; child != nullptr; child = child->m_nextSibling) {
        child->AdvanceClock(value);
    }
}

void EffectNode::SetClock(int64_t value) {
    if (m_emitter != nullptr) {
        m_emitter->SetClock(value);
    }
    for (EffectNode* child = m_firstChild; child != nullptr; child = child->m_nextSibling) {
        child->SetClock(value);
    }
}

void EffectNode::SetClockSpeed(int64_t value) {
    if (m_emitter != nullptr) {
        m_emitter->SetClockSpeed(value);
    }
    for (EffectNode* child = m_firstChild; child != nullptr; child = child->m_nextSibling) {
        child->SetClockSpeed(value);
    }
}

int32_t EffectNode::IsFinished() const {
    if (m_emitter != nullptr && !m_emitter->IsFinished()) {
        return 0;
    }
    for (const EffectNode* child = m_firstChild; child != nullptr; child = child->m_nextSibling) {
        if (child->IsFinished() == 0) {
            return 0;
        }
    }
    return 1;
}

int32_t EffectNode::GetChildCount() const {
    int32_t count = 0;
    for (const EffectNode* child = m_firstChild; child != nullptr; child = child->m_nextSibling) {
        ++count;
    }
    return count;
}

EffectNode* EffectNode::GetChild(int32_t index) const {
    EffectNode* child = m_firstChild;
    for (int32_t i = 0; child != nullptr && i < index; ++i) {
        child = child->m_nextSibling;
    }
    return index >= 0 ? child : nullptr;
}

const char* EffectNode::GetName() const {
    return m_record != nullptr ? static_cast<const LayoutFile::SceneRecord*>(m_record)->name : "";
}

// ---- EffectNodeGroup ----------------------------------------------------------------------------

bool EffectNodeGroup::Selects(uint32_t entryMask, uint32_t mask, int32_t mode) {
    switch (mode) {
    case 0:
        return (entryMask & mask) != 0;
    case 1:
        return (entryMask & ~mask) == 0;
    case 2:
        return entryMask == mask;
    case 3:
        return true;
    default:
        return false;
    }
}

EffectNodeGroup* EffectNodeGroup::Create() {
    SpritePool& pool = SpriteRenderer::GetInstance().GetListNodePool();
    void* head = pool.Take();
    void* tail = pool.Take();
    void* memory = head != nullptr && tail != nullptr ? Allocate(sizeof(EffectNodeGroup), 16, 0, -1, 0) : nullptr;
    if (memory == nullptr) {
        pool.Give(tail);
        pool.Give(head);
        return nullptr;
    }
    auto* group = new (memory) EffectNodeGroup();
    group->m_head = new (head) GroupEntry{};
    group->m_tail = new (tail) GroupEntry{};
    group->m_head->next = group->m_tail;
    group->m_tail->previous = group->m_head;
    return group;
}

EffectNodeGroup* CreateEffectNodeGroup() {
    return EffectNodeGroup::Create();
}

void EffectNodeGroup::Delete() {
    Remove(0xFFFFFFFFu, 0);
    SpritePool& pool = SpriteRenderer::GetInstance().GetListNodePool();
    pool.Give(m_tail);
    pool.Give(m_head);
    this->~EffectNodeGroup();
    Free(this);
}

void EffectNodeGroup::Unlink(GroupEntry* entry) {
    entry->previous->next = entry->next;
    entry->next->previous = entry->previous;
    SpriteRenderer::GetInstance().GetListNodePool().Give(entry);
}

void EffectNodeGroup::Add(EffectNode* node, uint32_t mask, uint32_t flags, float startDelay) {
    if ((flags & 2u) != 0 && Contains(node) != 0) {
        return;
    }
    void* item = SpriteRenderer::GetInstance().GetListNodePool().Take();
    if (item == nullptr) {
        return;
    }
    auto* entry = new (item) GroupEntry{};
    entry->mask = mask;
    entry->node = node;
    entry->flags = flags;
    entry->clock = 0;
    entry->delay = SpriteFixedFromFloat(startDelay);
    entry->next = m_tail;
    entry->previous = m_tail->previous;
    m_tail->previous->next = entry;
    m_tail->previous = entry;
}

void EffectNodeGroup::Remove(uint32_t mask, int32_t mode) {
    for (GroupEntry* entry = m_head->next; entry != m_tail;) {
        GroupEntry* next = entry->next;
        if (Selects(entry->mask, mask, mode)) {
            Unlink(entry);
        }
        entry = next;
    }
}

void EffectNodeGroup::RemoveNode(EffectNode* node) {
    for (GroupEntry* entry = m_head->next; entry != m_tail;) {
        GroupEntry* next = entry->next;
        if (entry->node == node) {
            Unlink(entry);
        }
        entry = next;
    }
}

void EffectNodeGroup::Update(uint32_t mask, int32_t mode) {
    EffectNodeLockScope lock;
    const int64_t step = SpriteRenderer::GetInstance().GetFrameStepFixed();
    for (GroupEntry* entry = m_head->next; entry != m_tail;) {
        GroupEntry* next = entry->next;
        if (Selects(entry->mask, mask, mode)) {
            if ((entry->flags & 1u) != 0 && entry->node->IsFinished() != 0) {
                Unlink(entry);
            } else if (entry->clock < entry->delay) {
                entry->clock += step;
            } else {
                entry->node->Update();
            }
        }
        entry = next;
    }
}

void EffectNodeGroup::DrawEntries(Kestra::EmDrawContext& context, uint32_t mask, int32_t mode, int32_t sortOrder) {
    EffectNodeLockScope lock;
    SpriteRenderer& renderer = SpriteRenderer::GetInstance();
    renderer.ClearItems();
    for (GroupEntry* entry = m_head->next; entry != m_tail; entry = entry->next) {
        if (Selects(entry->mask, mask, mode) && entry->clock >= entry->delay) {
            entry->node->Collect();
        }
    }
    renderer.SortItems(sortOrder);
    renderer.DrawItems(context);
}

template <class Action> void EffectNodeGroup::ForSelected(uint32_t mask, int32_t mode, Action action) {
    for (GroupEntry* entry = m_head->next; entry != m_tail; entry = entry->next) {
        if (Selects(entry->mask, mask, mode)) {
            action(*entry->node);
        }
    }
}

void EffectNodeGroup::Rewind(uint32_t mask, int32_t mode) {
    EffectNodeLockScope lock;
    ForSelected(mask, mode, [](EffectNode& node) { node.Rewind(); });
}

void EffectNodeGroup::SetTechnique(int32_t id, int32_t value, uint32_t mask, int32_t mode) {
    ForSelected(mask, mode, [&](EffectNode& node) { node.SetTechnique(id, value); });
}

void EffectNodeGroup::SetTechniqueByName(const char* name, int32_t value, uint32_t mask, int32_t mode) {
    SetTechnique(TechniqueRegistry::GetInstance().Find(name), value, mask, mode);
}

void EffectNodeGroup::AdvanceClock(int64_t value, uint32_t mask, int32_t mode) {
    ForSelected(mask, mode, [&](EffectNode& node) { node.AdvanceClock(value); });
}

void EffectNodeGroup::AdvanceClockInt(int32_t value, uint32_t mask, int32_t mode) {
    ForSelected(mask, mode, [&](EffectNode& node) { node.AdvanceClockInt(value); });
}

void EffectNodeGroup::AdvanceClockByRate(float value, uint32_t mask, int32_t mode) {
    ForSelected(mask, mode, [&](EffectNode& node) { node.AdvanceClockByRate(value); });
}

void EffectNodeGroup::AdvanceClockFloat(float value, uint32_t mask, int32_t mode) {
    ForSelected(mask, mode, [&](EffectNode& node) { node.AdvanceClockFloat(value); });
}

void EffectNodeGroup::SetClock(int64_t value, uint32_t mask, int32_t mode) {
    ForSelected(mask, mode, [&](EffectNode& node) { node.SetClock(value); });
}

void EffectNodeGroup::SetClockInt(int32_t value, uint32_t mask, int32_t mode) {
    ForSelected(mask, mode, [&](EffectNode& node) { node.SetClockInt(value); });
}

void EffectNodeGroup::SetClockByRate(float value, uint32_t mask, int32_t mode) {
    ForSelected(mask, mode, [&](EffectNode& node) { node.SetClockByRate(value); });
}

void EffectNodeGroup::SetClockFloat(float value, uint32_t mask, int32_t mode) {
    ForSelected(mask, mode, [&](EffectNode& node) { node.SetClockFloat(value); });
}

void EffectNodeGroup::SetClockSpeed(int64_t value, uint32_t mask, int32_t mode) {
    ForSelected(mask, mode, [&](EffectNode& node) { node.SetClockSpeed(value); });
}

void EffectNodeGroup::SetClockSpeedInt(int32_t value, uint32_t mask, int32_t mode) {
    ForSelected(mask, mode, [&](EffectNode& node) { node.SetClockSpeedInt(value); });
}

void EffectNodeGroup::SetClockSpeedDivisor(int32_t value, uint32_t mask, int32_t mode) {
    ForSelected(mask, mode, [&](EffectNode& node) { node.SetClockSpeedDivisor(value); });
}

void EffectNodeGroup::SetClockSpeedFloat(float value, uint32_t mask, int32_t mode) {
    ForSelected(mask, mode, [&](EffectNode& node) { node.SetClockSpeedFloat(value); });
}

void EffectNodeGroup::ChangeFlags(uint32_t flags, bool set, uint32_t mask, int32_t mode) {
    ForSelected(mask, mode, [&](EffectNode& node) { node.ChangeFlags(flags, set); });
}

int32_t EffectNodeGroup::AllFinished(uint32_t mask, int32_t mode) const {
    for (GroupEntry* entry = m_head->next; entry != m_tail; entry = entry->next) {
        if (Selects(entry->mask, mask, mode) && entry->node->IsFinished() == 0) {
            return 0;
        }
    }
    return 1;
}

int32_t EffectNodeGroup::Contains(const EffectNode* node) const {
    for (GroupEntry* entry = m_head->next; entry != m_tail; entry = entry->next) {
        if (entry->node == node) {
            return 1;
        }
    }
    return 0;
}

int32_t EffectNodeGroup::Count() const {
    int32_t count = 0;
    for (GroupEntry* entry = m_head->next; entry != m_tail; entry = entry->next) {
        ++count;
    }
    return count;
}

} // namespace Vantor
