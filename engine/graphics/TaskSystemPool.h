#pragma once
// The pool of the process's 64 task systems.
//
// Threads: no locks; used from the main thread.

#include "engine/graphics/TaskSystem.h"

#include <cstdint>

namespace Vantor {

class TaskSystemPool {
public:
    static constexpr int32_t kSystemCount = 64;
    static constexpr int32_t kMaxGeneration = 15;

    // The pool, made on first use with every system free (generation 1).
    static TaskSystemPool& GetInstance();

    TaskSystemPool(const TaskSystemPool&) = delete;
    TaskSystemPool& operator=(const TaskSystemPool&) = delete;
    virtual ~TaskSystemPool();

    // Takes the next free system and builds it from the parameters (null: 256 tasks, 32 bytes per
    // task, 32 bytes of extra buffer, alignment 16, no timing). Returns it (owned by the pool; end it
    // with Release or Destroy), or null when all 64 are in use or its buffer cannot be allocated (the
    // system then stays free).
    TaskSystem* Create(const TaskSystemParams* params);
    // For an alive system of this pool: unlinks it, frees it (removing all its tasks) and advances
    // its generation (1-15, after 15 comes 1). Null or a system that is not alive does nothing.
    void Destroy(TaskSystem* system);

    // Systems in use, and the live list in creation order (follow TaskSystem::GetNextSystem).
    int32_t GetCount() const { return m_count; }
    TaskSystem* GetFirst() const { return m_first; }
    // The system of a pool slot 0-63 (alive or not), or null for another slot.
    TaskSystem* GetSystem(int32_t slot);

private:
    TaskSystemPool();

    TaskSystem m_systems[kSystemCount];
    TaskSystem* m_free[kSystemCount] = {};
    int32_t m_count = 0;
    TaskSystem* m_first = nullptr;
    TaskSystem* m_last = nullptr;
};

} // namespace Vantor
