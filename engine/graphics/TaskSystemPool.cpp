#include "engine/graphics/TaskSystemPool.h"

namespace Vantor {

TaskSystemPool& TaskSystemPool::GetInstance() {
    static TaskSystemPool pool;
    return pool;
}

TaskSystemPool::TaskSystemPool() {
    for (int32_t i = 0; i < kSystemCount; ++i) {
        TaskSystem& system = m_systems[i];
        system.m_poolSlot = i;
        system.m_generation = 1;
        system.m_id = static_cast<uint32_t>(i) << 4 | 1u;
        m_free[i] = &system;
    }
}

TaskSystemPool::~TaskSystemPool() = default;

TaskSystem* TaskSystemPool::GetSystem(int32_t slot) {
    return slot >= 0 && slot < kSystemCount ? &m_systems[slot] : nullptr;
}

TaskSystem* TaskSystemPool::Create(const TaskSystemParams* params) {
    if (m_count >= kSystemCount) {
        return nullptr;
    }
    TaskSystem* system = m_free[m_count];
    system->m_id = static_cast<uint32_t>(system->m_poolSlot) << 4 | static_cast<uint32_t>(system->m_generation);
    if (!system->Initialize(params)) {
        system->TearDown();
        return nullptr;
    }
    ++m_count;
    system->m_previousSystem = m_last;
    system->m_nextSystem = nullptr;
    if (m_last != nullptr) {
        m_last->m_nextSystem = system;
    } else {
        m_first = system;
    }
    m_last = system;
    return system;
}

void TaskSystemPool::Destroy(TaskSystem* system) {
    if (system == nullptr || system->m_alive == 0 || GetSystem(system->m_poolSlot) != system) {
        return;
    }
    if (system->m_previousSystem != nullptr) {
        system->m_previousSystem->m_nextSystem = system->m_nextSystem;
    } else {
        m_first = system->m_nextSystem;
    }
    if (system->m_nextSystem != nullptr) {
        system->m_nextSystem->m_previousSystem = system->m_previousSystem;
    } else {
        m_last = system->m_previousSystem;
    }
    system->m_previousSystem = system->m_nextSystem = nullptr;
    m_free[--m_count] = system;
    system->TearDown();
    system->m_generation = system->m_generation >= kMaxGeneration ? 1 : system->m_generation + 1;
}

} // namespace Vantor
