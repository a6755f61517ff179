#include "engine/graphics/EffectNode.h"

#include "engine/core/Heap.h"
#include "engine/graphics/Emitter.h"
#include "engine/graphics/LayoutFile.h"
#include "engine/graphics/SpriteRenderer.h"

#include <atomic>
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
    return creator != nullptr ? creator(package, emitterIndex, context) : nullptr;
}

// ---- EffectNode ---------------------------------------------------------------------------------

EffectNode* EffectNode::Create(const uint8_t* package, int32_t index, void* context) {
    void* item = SpriteRenderer::GetInstance().GetNodePool().Take();
    if (item == nullptr) {
        return nullptr;
    }
    auto* node = new (item) EffectNode();
    if (!node->Build(package, index, context)) {
        node->Release();
        return nullptr;
    }
    return node;
}

bool EffectNode::Build(const uint8_t* package, int32_t index, void* context) {
    if (package == nullptr) {
        return false;
    }
    const LayoutFile::SceneRecord* record = LayoutFile::GetScene(package, index);
    if (record == nullptr) {
        return false;
    }
    m_package = package;
    m_record = record;
    m_flags = record->flags;
    PushSpriteTransform();
    if (record->node != 0) {
        const auto* nodeRecord = LayoutFile::At<LayoutFile::NodeRecord>(package, record->node);
        m_emitter = CreateEmitter(package, nodeRecord->nodeIndex, context);
    }
    EffectNode* previous = nullptr;
    for (const auto* link = LayoutFile::At<LayoutFile::ChildLink>(package, record->firstChild); link != nullptr;
         link = LayoutFile::At<LayoutFile::ChildLink>(package, link->next)) {
        EffectNode* child = Create(package, link->childScene, context);
        if (child == nullptr) {
            continue; // an exhausted pool leaves the tree without that child; the rest stays linked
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
    return true;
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
        m_emitter->Update();
    }
    for (EffectNode* child = m_firstChild; child != nullptr; child = child->m_nextSibling) {
        child->Update();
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
    for (EffectNode* node = this; node != nullptr;) {
        if ((node->m_flags & EffectNodeFlag::kHidden) == 0 && node->m_emitter != nullptr &&
            node->m_emitter->IsDrawable()) {
            node->m_emitter->DrawSelf(context);
        }
        if (node->m_firstChild != nullptr) {
            node = node->m_firstChild;
            continue;
        }
        while (node != nullptr && node != this && node->m_nextSibling == nullptr) {
            node = node->m_parent;
        }
        node = (node == nullptr || node == this) ? nullptr : node->m_nextSibling;
    }
    renderer.SetDefaultState(context);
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
    entry->delay = static_cast<int64_t>(static_cast<double>(startDelay) * 4294967296.0);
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

void EffectNodeGroup::SetTechnique(int32_t id, int32_t value, uint32_t mask, int32_t mode) {
    for (GroupEntry* entry = m_head->next; entry != m_tail; entry = entry->next) {
        if (Selects(entry->mask, mask, mode)) {
            entry->node->SetTechnique(id, value);
        }
    }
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
