#include "engine/graphics/TaskSystem.h"

#include "engine/core/Heap.h"
#include "engine/graphics/TaskSystemPool.h"

#include "platform/os/Clock.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

namespace Vantor {

namespace {

constexpr uint64_t RoundUp(uint64_t value, uint64_t alignment) {
    return (value + alignment - 1) / alignment * alignment;
}

int32_t NormaliseAlignment(int32_t alignment) {
    switch (alignment) {
    case 8:
    case 16:
    case 32:
    case 64:
    case 128:
        return alignment;
    default:
        return 16;
    }
}

void CopyName(char* target, const char* source) {
    std::memset(target, 0, kTaskNameLength);
    if (source != nullptr) {
        for (int32_t i = 0; i < kTaskNameLength - 1 && source[i] != '\0'; ++i) {
            target[i] = source[i];
        }
    }
}

char FoldCase(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The system among the pool's alive systems whose records hold task, or null. The task pointer
// itself is not read before its owner is known, so a holder left over from a destroyed system is
// never followed into freed memory.
TaskSystem* FindOwner(const Task* task) {
    if (task == nullptr) {
        return nullptr;
    }
    TaskSystemPool& pool = TaskSystemPool::GetInstance();
    for (TaskSystem* system = pool.GetFirst(); system != nullptr; system = system->GetNextSystem()) {
        if (system->OwnsTask(task)) {
            return TaskHandleSystemId(task->handle) == system->GetId() ? system : nullptr;
        }
    }
    return nullptr;
}

} // namespace

void TaskFunctionCallback::Run(TaskHolder* holder) {
    // The function may replace or clear this callback, which deletes this object.
    const TaskFunction function = m_function;
    void* const context = m_context;
    if (function != nullptr) {
        function(context, holder);
    }
}

std::unique_ptr<TaskCallbackObject> MakeTaskCallback(void* context, TaskFunction function) {
    return std::make_unique<TaskFunctionCallback>(context, function);
}

bool TaskMatches(uint32_t m1, uint32_t m2, uint32_t a, uint32_t b, int32_t match) {
    if ((a & m1) == 0) {
        return false;
    }
    switch (static_cast<TaskMatch>(match)) {
    case TaskMatch::AnyAny:
        return (b & m2) != 0;
    case TaskMatch::AnyAll:
        return (m2 & b) == b;
    case TaskMatch::AnyNone:
        return (b & m2) == 0;
    case TaskMatch::AnyNotAll:
        return (m2 & b) != b;
    case TaskMatch::Any:
        return true;
    default:
        return false;
    }
}

TaskSystem::~TaskSystem() {
    TearDown();
}

void TaskSystem::Release() {
    TaskSystemPool::GetInstance().Destroy(this);
}

bool TaskSystem::Initialize(const TaskSystemParams* params) {
    const TaskSystemParams defaults;
    const TaskSystemParams& p = params != nullptr ? *params : defaults;

    int32_t capacity = p.maxTasks;
    if (capacity > kMaxTasks) {
        capacity = kMaxTasks;
    } else if (capacity <= 0) {
        capacity = kDefaultTasks;
    }
    const int32_t taskDataSize = std::max(p.taskDataSize, 0);
    const int32_t extraSize = std::max(p.extraBufferSize, 0);
    const int32_t alignment = NormaliseAlignment(p.alignment);
    const uint64_t align = std::max<uint64_t>(static_cast<uint64_t>(alignment), alignof(Task));

    // Record slots are kept aligned so that every record is properly aligned whatever the per-task
    // data size.
    const uint64_t recordSize = RoundUp(sizeof(Task), align);
    const uint64_t stride = RoundUp(recordSize + static_cast<uint64_t>(taskDataSize), align);
    const uint64_t cap = static_cast<uint64_t>(capacity);

    uint64_t offset = 0;
    const uint64_t tableOffset = offset;
    offset = RoundUp(offset + cap * sizeof(Task*), align);
    const uint64_t freeOffset = offset;
    offset = RoundUp(offset + cap * sizeof(Task*), align);
    const uint64_t recordsOffset = offset;
    offset = RoundUp(offset + cap * stride, align);
    const uint64_t endGuardOffset = offset;
    offset += sizeof(uint32_t);
    uint64_t guard0Offset = 0;
    uint64_t extraOffset = 0;
    uint64_t guard1Offset = 0;
    if (extraSize > 0) {
        guard0Offset = offset = RoundUp(offset, align);
        offset += sizeof(uint32_t);
        extraOffset = offset = RoundUp(offset, align);
        offset += static_cast<uint64_t>(extraSize);
        guard1Offset = offset = RoundUp(offset, align);
        offset += sizeof(uint32_t);
    }
    const uint64_t total = offset;

    auto* buffer = static_cast<uint8_t*>(Allocate(total, align, 0, -1, 0));
    if (buffer == nullptr) {
        return false;
    }
    std::memset(buffer, 0, total);

    m_buffer = buffer;
    m_capacity = capacity;
    m_count = 0;
    m_taskDataSize = taskDataSize;
    m_extraBufferSize = extraSize;
    m_table = reinterpret_cast<Task**>(buffer + tableOffset);
    m_free = reinterpret_cast<Task**>(buffer + freeOffset);
    m_recordsBegin = buffer + recordsOffset;
    m_recordsEnd = m_recordsBegin + cap * stride;
    m_recordStride = static_cast<int32_t>(stride);
    m_endGuard = reinterpret_cast<uint32_t*>(buffer + endGuardOffset);
    *m_endGuard = kTaskGuardWord;
    if (extraSize > 0) {
        m_guards[0] = reinterpret_cast<uint32_t*>(buffer + guard0Offset);
        m_guards[1] = reinterpret_cast<uint32_t*>(buffer + guard1Offset);
        *m_guards[0] = kTaskGuardWord;
        *m_guards[1] = kTaskGuardWord;
        m_extraBuffer = buffer + extraOffset;
    } else {
        m_guards[0] = m_guards[1] = nullptr;
        m_extraBuffer = nullptr;
    }
    for (int32_t i = 0; i < capacity; ++i) {
        uint8_t* address = m_recordsBegin + static_cast<uint64_t>(i) * stride;
        Task* task = new (address) Task{};
        task->userData = taskDataSize > 0 ? address + recordSize : nullptr;
        task->handle = m_id << 22 | static_cast<uint32_t>(i) << 12;
        m_table[i] = task;
        m_free[i] = task;
    }
    m_firstTask = m_lastTask = nullptr;
    m_lastRunTime = m_maxRunTime = 0;
    m_timed = p.timed != 0;
    m_alive = 1;
    return true;
}

void TaskSystem::TearDown() {
    if (m_buffer != nullptr) {
        for (Task* task = m_firstTask; task != nullptr; task = task->next) {
            TaskHolder holder = task;
            RemoveTask(&holder);
        }
        Free(m_buffer);
    }
    std::memset(m_name, 0, sizeof(m_name));
    m_buffer = nullptr;
    m_table = m_free = nullptr;
    m_extraBuffer = nullptr;
    m_guards[0] = m_guards[1] = nullptr;
    m_endGuard = nullptr;
    m_recordsBegin = m_recordsEnd = nullptr;
    m_recordStride = 0;
    m_firstTask = m_lastTask = nullptr;
    m_count = m_capacity = 0;
    m_taskDataSize = m_extraBufferSize = 0;
    m_lastRunTime = m_maxRunTime = 0;
    m_alive = 0;
}

bool TaskSystem::OwnsTask(const Task* task) const {
    const auto* address = reinterpret_cast<const uint8_t*>(task);
    if (task == nullptr || m_recordsBegin == nullptr || address < m_recordsBegin || address >= m_recordsEnd) {
        return false;
    }
    return static_cast<uint64_t>(address - m_recordsBegin) % static_cast<uint64_t>(m_recordStride) == 0;
}

Task* TaskSystem::Resolve(TaskHolder* holder) const {
    if (holder == nullptr || !OwnsTask(*holder)) {
        return nullptr;
    }
    return *holder;
}

Task* TaskSystem::AddTask(TaskHolder* holder, int32_t priority, uint32_t mask1, uint32_t mask2) {
    if (m_alive == 0 || m_count >= m_capacity) {
        if (holder != nullptr) {
            *holder = nullptr;
        }
        return nullptr;
    }
    Task* task = m_free[m_count++];
    task->delayCountdown = 0;
    task->currentDelay = 0;
    task->callback = nullptr;
    task->finalizer = nullptr;
    task->mask1 = mask1;
    task->mask2 = mask2;
    task->priority = priority;
    task->state = static_cast<int32_t>(TaskState::Active);
    task->pauseState = static_cast<int32_t>(TaskPauseState::Running);
    task->lastRunTime = 0;
    task->maxRunTime = 0;

    Task* before = m_firstTask;
    while (before != nullptr && before->priority <= priority) {
        before = before->next;
    }
    task->next = before;
    if (before != nullptr) {
        task->previous = before->previous;
        before->previous = task;
    } else {
        task->previous = m_lastTask;
        m_lastTask = task;
    }
    if (task->previous != nullptr) {
        task->previous->next = task;
    } else {
        m_firstTask = task;
    }
    if (holder != nullptr) {
        *holder = task;
    }
    return task;
}

void TaskSystem::RemoveTask(TaskHolder* holder) {
    Task* task = Resolve(holder);
    if (task == nullptr || task->state != static_cast<int32_t>(TaskState::Active)) {
        return;
    }
    // Detached before the call so that a finaliser removing the task again does not run twice.
    if (TaskFinalizerObject* finalizer = std::exchange(task->finalizer, nullptr)) {
        finalizer->Finalize(holder);
        delete finalizer;
    }
    delete std::exchange(task->callback, nullptr);
    task->state = static_cast<int32_t>(TaskState::Removed);
    std::memset(task->name, 0, sizeof(task->name));
    *holder = nullptr;
}

void TaskSystem::RemoveTasks(uint32_t mask1, uint32_t mask2, int32_t match) {
    for (Task* task = m_firstTask; task != nullptr; task = task->next) {
        if (TaskMatches(task->mask1, task->mask2, mask1, mask2, match)) {
            TaskHolder holder = task;
            RemoveTask(&holder);
        }
    }
}

void TaskSystem::RemoveTasksInRange(int32_t low, int32_t high, uint32_t mask1) {
    for (Task* task = m_firstTask; task != nullptr; task = task->next) {
        if (task->priority >= low && task->priority < high && (task->mask1 & mask1) != 0) {
            TaskHolder holder = task;
            RemoveTask(&holder);
        }
    }
}

void TaskSystem::SetName(const char* name) {
    CopyName(m_name, name);
}

void TaskSystem::SetTaskName(TaskHolder* holder, const char* name) {
    if (Task* task = Resolve(holder)) {
        CopyName(task->name, name);
    }
}

void TaskSystem::SetTaskCallback(TaskHolder* holder, std::unique_ptr<TaskCallbackObject> callback) {
    if (Task* task = Resolve(holder)) {
        delete std::exchange(task->callback, callback.release());
    }
}

void TaskSystem::SetTaskFinalizer(TaskHolder* holder, std::unique_ptr<TaskFinalizerObject> finalizer) {
    if (Task* task = Resolve(holder)) {
        delete std::exchange(task->finalizer, finalizer.release());
    }
}

const char* TaskSystem::GetTaskName(TaskHolder* holder) const {
    const Task* task = Resolve(holder);
    return task != nullptr ? task->name : nullptr;
}

const char* TaskSystem::GetName() const {
    return m_name;
}

int32_t TaskSystem::GetCapacity() const {
    return m_capacity;
}

int32_t TaskSystem::GetCount() const {
    return m_count;
}

void* TaskSystem::GetTaskData(TaskHolder* holder) const {
    const Task* task = Resolve(holder);
    return task != nullptr ? task->userData : nullptr;
}

void* TaskSystem::GetExtraBuffer() const {
    return m_extraBuffer;
}

int32_t TaskSystem::GetTaskDataSize() const {
    return m_taskDataSize;
}

int32_t TaskSystem::GetExtraBufferSize() const {
    return m_extraBufferSize;
}

void TaskSystem::PauseTasks(uint32_t mask1, uint32_t mask2, int32_t match, int32_t deferred) {
    const auto state = deferred != 0 ? TaskPauseState::Pausing : TaskPauseState::Paused;
    for (Task* task = m_firstTask; task != nullptr; task = task->next) {
        if (TaskMatches(task->mask1, task->mask2, mask1, mask2, match)) {
            task->pauseState = static_cast<int32_t>(state);
        }
    }
}

void TaskSystem::ResumeTasks(uint32_t mask1, uint32_t mask2, int32_t match, int32_t deferred) {
    const auto state = deferred != 0 ? TaskPauseState::Resuming : TaskPauseState::Running;
    for (Task* task = m_firstTask; task != nullptr; task = task->next) {
        if (TaskMatches(task->mask1, task->mask2, mask1, mask2, match)) {
            task->pauseState = static_cast<int32_t>(state);
        }
    }
}

void TaskSystem::SetTaskDelay(TaskHolder* holder, int32_t frames, int32_t deferred) {
    Task* task = Resolve(holder);
    if (task == nullptr) {
        return;
    }
    if (deferred != 0) {
        task->delayCountdown = static_cast<int16_t>(frames != -1 ? frames + 1 : frames);
    } else {
        task->delayCountdown = static_cast<int16_t>(frames);
        task->currentDelay = static_cast<int16_t>(frames);
    }
}

void TaskSystem::SetTasksDelay(uint32_t mask1, uint32_t mask2, int32_t match, int32_t frames, int32_t deferred) {
    for (Task* task = m_firstTask; task != nullptr; task = task->next) {
        if (TaskMatches(task->mask1, task->mask2, mask1, mask2, match)) {
            TaskHolder holder = task;
            SetTaskDelay(&holder, frames, deferred);
        }
    }
}

void TaskSystem::SetTasksDelayInRange(int32_t low, int32_t high, uint32_t mask1, int32_t frames, int32_t deferred) {
    for (Task* task = m_firstTask; task != nullptr; task = task->next) {
        if (task->priority >= low && task->priority < high && (task->mask1 & mask1) != 0) {
            TaskHolder holder = task;
            SetTaskDelay(&holder, frames, deferred);
        }
    }
}

void TaskSystem::Run() {
    RunTasks(false, 0, 0, 0, true);
}

void TaskSystem::RunFiltered(uint32_t mask1, uint32_t mask2, int32_t match, int32_t advance) {
    RunTasks(true, mask1, mask2, match, advance != 0);
}

void TaskSystem::RunTasks(bool filtered, uint32_t mask1, uint32_t mask2, int32_t match, bool advance) {
    if (m_alive == 0) {
        return;
    }
    const int64_t runStart = m_timed ? Platform::Os::QueryPerformanceCounter() : 0;
    const bool hadTasks = m_firstTask != nullptr;
    // Tasks leave the list only in Purge, so the walk may read next after a callback added or
    // removed tasks.
    for (Task* task = m_firstTask; task != nullptr; task = task->next) {
        if (task->state != static_cast<int32_t>(TaskState::Active)) {
            continue;
        }
        if (filtered && !TaskMatches(task->mask1, task->mask2, mask1, mask2, match)) {
            continue;
        }
        if (advance) {
            if (task->pauseState == static_cast<int32_t>(TaskPauseState::Pausing)) {
                task->pauseState = static_cast<int32_t>(TaskPauseState::Paused);
            } else if (task->pauseState == static_cast<int32_t>(TaskPauseState::Resuming)) {
                task->pauseState = static_cast<int32_t>(TaskPauseState::Running);
            }
            if (task->pauseState != static_cast<int32_t>(TaskPauseState::Paused)) {
                if (task->delayCountdown > 0) {
                    --task->delayCountdown;
                }
                task->currentDelay = task->delayCountdown;
            }
        }
        const bool runnable = task->pauseState != static_cast<int32_t>(TaskPauseState::Paused) &&
                              task->pauseState != static_cast<int32_t>(TaskPauseState::Resuming) &&
                              task->callback != nullptr && task->currentDelay == 0 && task->callback->IsEnabled() != 0;
        if (!runnable) {
            continue;
        }
        TaskHolder holder = task;
        if (m_timed) {
            const int64_t start = Platform::Os::QueryPerformanceCounter();
            task->callback->Run(&holder);
            const auto ticks = static_cast<int32_t>(Platform::Os::QueryPerformanceCounter() - start);
            task->lastRunTime = ticks;
            task->maxRunTime = std::max(task->maxRunTime, ticks);
        } else {
            task->callback->Run(&holder);
        }
    }
    Purge();
    if (m_timed) {
        const auto ticks =
            hadTasks ? static_cast<uint32_t>(Platform::Os::QueryPerformanceCounter() - runStart) : uint32_t{0};
        m_lastRunTime = ticks;
        m_maxRunTime = std::max(m_maxRunTime, ticks);
    }
}

void TaskSystem::Purge() {
    Task* task = m_firstTask;
    while (task != nullptr && m_count > 0) {
        Task* next = task->next;
        if (task->state == static_cast<int32_t>(TaskState::Removed)) {
            if (task->previous != nullptr) {
                task->previous->next = next;
            } else {
                m_firstTask = next;
            }
            if (next != nullptr) {
                next->previous = task->previous;
            } else {
                m_lastTask = task->previous;
            }
            task->previous = task->next = nullptr;
            task->handle = (task->handle & ~0xFFFu) | ((task->handle + 1) & 0xFFFu);
            task->state = static_cast<int32_t>(TaskState::Free);
            task->pauseState = static_cast<int32_t>(TaskPauseState::Running);
            m_free[--m_count] = task;
        }
        task = next;
    }
}

bool TaskSystem::GetStats(TaskSystemStats* out) const {
    if (out == nullptr || m_alive == 0) {
        return false;
    }
    std::memcpy(out->name, m_name, sizeof(out->name));
    out->id = m_id;
    out->count = m_count;
    out->capacity = m_capacity;
    out->extraBufferSize = m_extraBufferSize;
    out->taskDataSize = m_taskDataSize;
    out->lastRunTime = m_lastRunTime;
    out->maxRunTime = m_maxRunTime;
    return true;
}

void TaskSystem::ReleaseHandle(TaskHolder* holder) {
    if (holder == nullptr) {
        return;
    }
    if (TaskSystem* system = FindOwner(*holder)) {
        system->RemoveTask(holder);
    }
    *holder = nullptr;
}

void TaskSystem::SetTaskNameByHolder(TaskHolder* holder, const char* name) {
    if (holder == nullptr) {
        return;
    }
    if (TaskSystem* system = FindOwner(*holder)) {
        system->SetTaskName(holder, name);
    }
}

void TaskSystem::SetTaskCallbackByHolder(TaskHolder* holder, std::unique_ptr<TaskCallbackObject> callback) {
    if (holder == nullptr) {
        return;
    }
    if (TaskSystem* system = FindOwner(*holder)) {
        system->SetTaskCallback(holder, std::move(callback));
    }
}

int32_t IndexOfName(const NamedList& list, const char* name) {
    if (name == nullptr) {
        return -1;
    }
    const int32_t count = list.GetCount();
    for (int32_t i = 0; i < count; ++i) {
        const char* item = list.GetItemName(i);
        if (item == nullptr) {
            continue;
        }
        int32_t k = 0;
        while (item[k] != '\0' && name[k] != '\0' && FoldCase(item[k]) == FoldCase(name[k])) {
            ++k;
        }
        if (item[k] == '\0' && name[k] == '\0') {
            return i;
        }
    }
    return -1;
}

} // namespace Vantor
