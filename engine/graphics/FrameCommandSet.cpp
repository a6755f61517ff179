#include "engine/graphics/FrameCommandSet.h"

#include "engine/graphics/MergeCmdPool.h"

namespace Vantor {

FrameCommandSet::FrameCommandSet(GE::MergeCmdPool* pool) : m_pool(pool) {}

FrameCommandSet::~FrameCommandSet() {
    ClearAll();
}

void FrameCommandSet::ClearAll() {
    for (FrameSet& set : m_sets) {
        set.registry.clear();
        set.merged.FreeBlockArray();
        set.merged.Reset();
    }
}

void FrameCommandSet::Register(CommandWriter* writer, uint64_t key) {
    m_sets[m_current].registry.emplace(key, writer);
}

void FrameCommandSet::Flip() {
    m_previous = m_current;
    m_current = 1 - m_current;

    FrameSet& current = m_sets[m_current];
    current.registry.clear();
    current.merged.FreeBlockArray();
    current.merged.Reset();

    FrameSet& previous = m_sets[m_previous];
    if (GE::MergeCmdPool* pool = m_pool != nullptr ? m_pool : GE::MergeCmdPool::GetInstance()) {
        pool->Merge(previous.merged);
    }
    for (auto& [key, writer] : previous.registry) {
        if (writer != nullptr) {
            writer->Reset();
        }
    }
}

FixedCommandWriter* FrameCommandSet::GetExecutableList() {
    return &m_sets[m_previous].merged;
}

uint32_t FrameCommandSet::GetRegisteredCount() const {
    return static_cast<uint32_t>(m_sets[m_current].registry.size());
}

CommandWriter* FrameCommandSet::GetRegistered(uint32_t n) const {
    const auto& registry = m_sets[m_current].registry;
    if (n >= registry.size()) {
        return nullptr;
    }
    auto it = registry.begin();
    std::advance(it, n);
    return it->second;
}

bool FrameCommandSet::IsRegistered(const CommandWriter* writer) const {
    for (const auto& [key, registered] : m_sets[m_current].registry) {
        if (registered == writer) {
            return true;
        }
    }
    return false;
}

} // namespace Vantor
