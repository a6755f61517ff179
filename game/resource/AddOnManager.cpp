#include "game/resource/AddOnManager.h"

#include "engine/core/InstanceSlot.h"
#include "engine/core/Log.h"
#include "engine/core/StartThreadAndWait.h"
#include "engine/core/Thread.h"
#include "game/data/JoinThread.h"
#include "game/data/PlayerPossessions.h"
#include "game/data/SaveDataManager.h"
#include "game/data/SavePlayData.h"
#include "game/resource/ArchiveFile.h"
#include "game/resource/FileExists.h"
#include "game/resource/MessageTable.h"

#include "platform/os/Thread.h"
#include "platform/steam/AddOns.h"

#include <algorithm>

namespace Vantor::Velk {

namespace {

constexpr const char* kLogChannel = "Resource";
constexpr const char* kLoaderThreadName = "AddOnManager::ThreadLoad";
constexpr uint32_t kLoaderStackSize = 65536;
constexpr uint64_t kLoaderAffinity = 0;
constexpr uint32_t kOpenFlags = 0x4000;

// The two language-pack languages the game ships, with no add-on assigned yet.
constexpr int32_t kLatinAmericanSpanish = static_cast<int32_t>(Language::LatinAmericanSpanish);
constexpr int32_t kBrazilianPortuguese = static_cast<int32_t>(Language::BrazilianPortuguese);

// First index of the id in KnownAddOnIds, or -1.
int32_t KnownIndexOf(int32_t addOnId) {
    auto found = std::find(KnownAddOnIds.begin(), KnownAddOnIds.end(), addOnId);
    return found != KnownAddOnIds.end() ? static_cast<int32_t>(found - KnownAddOnIds.begin()) : -1;
}

} // namespace

// The loader thread and the parts of the manager and handle it reaches.
struct AddOnLoaderAccess {
    static uint32_t ThreadLoad(void* argument) {
        AddOnManager* manager = static_cast<AddOnManager*>(argument);
        AddOnRequest* request = manager->m_loadingRequest;

        manager->LockSpinning();
        const bool cancelled = request->cancelled != 0;
        manager->m_lock.ReleaseExclusive();

        ArchiveFile* file = nullptr;
        if (!cancelled) {
            file = new ArchiveFile();
            if (file != nullptr) {
                file->ReadSync(request->path.c_str(), request->flags, request->buffer, request->bufferSize);
            }
        }

        manager->LockSpinning();
        request->file = file;
        if (request->handle != nullptr) {
            if (file != nullptr) {
                request->handle->Adopt(file);
            } else {
                request->handle->m_loadEnded = true;
            }
        } else {
            delete file;
            request->file = nullptr;
        }
        manager->m_done = 1;
        manager->m_lock.ReleaseExclusive();
        return 0;
    }

    static void EndWithoutFile(AddOnFileHandle* handle) { handle->m_loadEnded = true; }
};

const std::map<int32_t, std::vector<RewardEntry>>& AddOnRewardTable() {
    static const std::map<int32_t, std::vector<RewardEntry>> table = [] {
        constexpr int32_t kCard = static_cast<int32_t>(RewardKind::Card);
        std::vector<RewardEntry> bonus;
        for (int32_t cardId : {11516, 11518, 10738, 10018, 11241, 10345, 10748, 11140, 11644, 11646, 11533}) {
            bonus.push_back(RewardEntry{kCard, cardId, 1});
        }
        return std::map<int32_t, std::vector<RewardEntry>>{{kBonusAddOnId, std::move(bonus)}};
    }();
    return table;
}

// ---------------------------------------------------------------------------------------------------
// AddOnFileHandle

template <class Fn> auto AddOnFileHandle::Locked(Fn query) const {
    if (m_manager == nullptr || !m_queued) {
        return query();
    }
    m_manager->LockSpinning();
    auto result = query();
    m_manager->m_lock.ReleaseExclusive();
    return result;
}

AddOnFileHandle::~AddOnFileHandle() {
    if (m_manager != nullptr && m_queued) {
        m_manager->CancelRequest(this);
    }
}

int32_t AddOnFileHandle::Close() {
    if (m_manager != nullptr && m_queued) {
        m_manager->CancelRequest(this);
    }
    return FileHandle::Close();
}

void* AddOnFileHandle::GetBuffer() const {
    return Locked([this] { return FileHandle::GetBuffer(); });
}

void* AddOnFileHandle::GetData() const {
    return Locked([this] { return FileHandle::GetData(); });
}

int64_t AddOnFileHandle::GetSize() const {
    return Locked([this] { return FileHandle::GetSize(); });
}

const char* AddOnFileHandle::GetPath() const {
    return Locked([this] { return FileHandle::GetPath(); });
}

int32_t AddOnFileHandle::GetState() {
    return Locked([this] {
        if (m_file == nullptr && m_loadEnded) {
            return static_cast<int32_t>(FileState::Failed);
        }
        return FileHandle::GetState();
    });
}

int32_t AddOnFileHandle::GetError() const {
    return Locked([this] { return FileHandle::GetError(); });
}

// ---------------------------------------------------------------------------------------------------
// AddOnManager

AddOnManager::AddOnManager() = default;

AddOnManager::~AddOnManager() {
    std::vector<AddOnFileHandle*> waiting;
    LockSpinning();
    for (std::unique_ptr<AddOnRequest>& request : m_queue) {
        request->cancelled = 1;
        if (request->handle != nullptr) {
            waiting.push_back(request->handle);
            request->handle = nullptr;
        }
    }
    m_lock.ReleaseExclusive();
    JoinLoader();
    for (AddOnFileHandle* handle : waiting) {
        handle->m_manager = nullptr;
        handle->m_queued = false;
        if (handle->File() == nullptr) {
            AddOnLoaderAccess::EndWithoutFile(handle);
        }
    }
    m_queue.clear();
    m_current = nullptr;
}

void AddOnManager::LockSpinning() {
    while (!m_lock.TryAcquireExclusive()) {
        Platform::Os::YieldThread();
    }
}

void AddOnManager::JoinLoader() {
    JoinThread(m_loaderThread);
}

void AddOnManager::PopFront() {
    if (m_queue.empty()) {
        return;
    }
    AddOnRequest* first = m_queue.front().get();
    if (first->handle != nullptr) {
        first->handle->m_queued = false;
    }
    if (m_current == first) {
        m_current = nullptr;
    }
    m_queue.pop_front();
}

void AddOnManager::StartLoad(AddOnRequest* request) {
    JoinLoader();
    LockSpinning();
    m_done = 0;
    m_lock.ReleaseExclusive();

    m_loadingRequest = request;
    ThreadDescription description;
    description.name = kLoaderThreadName;
    description.stackSize = kLoaderStackSize;
    description.priorityIndex = static_cast<int32_t>(ThreadPriorityIndex::Normal);
    description.affinityMask = kLoaderAffinity;
    Platform::Os::ThreadHandle* thread = nullptr;
    if (StartThreadAndWait(description, &AddOnLoaderAccess::ThreadLoad, this, &thread) != Vantor::Thread::kStarted) {
        // Nothing will load this request: it ends as failed, and the next step moves on.
        Vantor::LogPrint(kLogChannel, "AddOnManager: the loader thread could not be started");
        LockSpinning();
        if (request->handle != nullptr) {
            AddOnLoaderAccess::EndWithoutFile(request->handle);
        }
        m_done = 1;
        m_lock.ReleaseExclusive();
        return;
    }
    m_loaderThread = thread;
}

void AddOnManager::Update() {
    if (m_queueStep == AddOnQueueStep::Idle) {
        if (m_queue.empty()) {
            return;
        }
        AddOnRequest* first = m_queue.front().get();
        if (first->cancelled != 0) {
            PopFront();
            return;
        }
        m_current = first;
        StartLoad(first);
        m_queueStep = AddOnQueueStep::Loading;
        return;
    }

    if (!m_lock.TryAcquireExclusive()) {
        return;
    }
    const int32_t done = m_done;
    m_lock.ReleaseExclusive();
    if (done == 0) {
        return;
    }
    JoinLoader();
    m_done = 0;
    PopFront();
    m_current = nullptr;
    if (!m_queue.empty() && m_queue.front()->cancelled == 0) {
        m_current = m_queue.front().get();
        StartLoad(m_current);
    } else {
        m_queueStep = AddOnQueueStep::Idle;
    }
}

std::unique_ptr<FileHandle> AddOnManager::OpenFile(int32_t addOnId, std::string_view path, uint32_t flags, void* buffer,
                                                   uint64_t bufferSize) {
    if (!IsPresent(addOnId)) {
        return nullptr;
    }
    std::unique_ptr<FileHandle> handle(FileHandle::Create());
    if (handle) {
        handle->OpenSync(MakeAddOnPath(addOnId, path).c_str(), kOpenFlags, nullptr, 0);
    }
    return handle;
}

std::unique_ptr<AddOnFileHandle> AddOnManager::RequestFile(int32_t addOnId, std::string_view path, uint32_t flags,
                                                           void* buffer, uint64_t bufferSize) {
    if (!IsPresent(addOnId)) {
        return nullptr;
    }
    std::unique_ptr<AddOnFileHandle> handle(new AddOnFileHandle(this));
    if (!handle) {
        return nullptr;
    }
    auto request = std::make_unique<AddOnRequest>();
    request->addOnId = addOnId;
    request->path = MakeAddOnPath(addOnId, path);
    request->flags = flags;
    request->buffer = buffer;
    request->bufferSize = bufferSize;
    request->handle = handle.get();
    handle->m_queued = true;
    m_queue.push_back(std::move(request));
    return handle;
}

int32_t AddOnManager::CancelRequest(const AddOnFileHandle* handle) {
    LockSpinning();
    for (std::unique_ptr<AddOnRequest>& request : m_queue) {
        if (request->handle == handle) {
            request->cancelled = 1;
            request->handle->m_queued = false;
            request->handle = nullptr;
            break;
        }
    }
    m_lock.ReleaseExclusive();
    return 1;
}

int32_t AddOnManager::CountPresent() {
    std::vector<int32_t> present;
    ListPresent(present);
    return static_cast<int32_t>(present.size());
}

int32_t AddOnManager::ListPresent(std::vector<int32_t>& out) {
    out.clear();
    for (int32_t addOnId : KnownAddOnIds) {
        if (IsPresent(addOnId)) {
            out.push_back(addOnId);
        }
    }
    return 1;
}

bool AddOnManager::IsPresent(int32_t addOnId) {
    if (addOnId == kNoAddOn || KnownIndexOf(addOnId) < 0) {
        return false;
    }
    return Platform::Steam::IsAddOnOwned(static_cast<uint32_t>(addOnId));
}

AddOnManager* AddOnManager::GetInstance() {
    return InstanceSlot<SteamAddOnManager>::GetInstance();
}

std::string AddOnManager::MakeAddOnPath(int32_t addOnId, std::string_view path) {
    std::string result = "resource/Addon" + std::to_string(addOnId) + "/";
    result.append(path);
    return result;
}

bool AddOnManager::HasAddOnFile(int32_t addOnId, std::string_view path) {
    AddOnManager* manager = GetInstance();
    if (manager == nullptr || !manager->IsPresent(addOnId)) {
        return false;
    }
    return FileExists(MakeAddOnPath(addOnId, path));
}

bool AddOnManager::HasFile(std::string_view path) {
    SteamAddOnManager* manager = InstanceSlot<SteamAddOnManager>::GetInstance();
    if (manager == nullptr) {
        return false;
    }
    for (const LanguagePackEntry& entry : manager->LanguagePacks()) {
        if (!manager->IsPresent(entry.addOnId)) {
            continue;
        }
        const std::string suffix = LanguageSuffix(entry.language);
        if (suffix.empty()) {
            continue;
        }
        const std::string patterns[] = {
            suffix + ".",
            std::string(LanguageFileSuffix(entry.language)) + ".",
            "/" + suffix.substr(1) + "/",
        };
        for (const std::string& pattern : patterns) {
            if (path.find(pattern) != std::string_view::npos) {
                return true;
            }
        }
    }
    return false;
}

int32_t AddOnManager::LanguagePackId() {
    return LanguagePackIdFor(MessageTable::GetInstance().language);
}

int32_t AddOnManager::LanguagePackIdFor(int32_t language) {
    const SteamAddOnManager* manager = InstanceSlot<SteamAddOnManager>::GetInstance();
    if (manager == nullptr) {
        return kNoAddOn;
    }
    for (const LanguagePackEntry& entry : manager->LanguagePacks()) {
        if (entry.language == language) {
            return entry.addOnId;
        }
    }
    return kNoAddOn;
}

// ---------------------------------------------------------------------------------------------------
// SteamAddOnManager

SteamAddOnManager::SteamAddOnManager()
    : m_languagePacks{{kLatinAmericanSpanish, kNoAddOn}, {kBrazilianPortuguese, kNoAddOn}} {
    InstanceSlot<SteamAddOnManager>::SetInstance(this);
}

SteamAddOnManager::~SteamAddOnManager() {
    InstanceSlot<SteamAddOnManager>::ClearInstance(this);
}

void SteamAddOnManager::Update() {
    AddOnManager::Update();
    UpdateRewardSave();
}

void SteamAddOnManager::UpdateRewardSave() {
    if (m_rewardStep != AddOnRewardStep::Saving) {
        return;
    }
    const SaveDataManager* saves = SaveDataManager::GetInstance();
    if (saves == nullptr) {
        Vantor::LogPrint(kLogChannel, "AddOnManager: no save manager; the reward was not saved");
        m_rewardSaved = 0;
        m_rewardStep = AddOnRewardStep::Saved;
        return;
    }
    if (saves->GetState() != SaveDataManager::kStateIdle) {
        return;
    }
    m_rewardSaved = saves->GetLastError() == SaveDataManager::kNoError ? 1 : 0;
    m_rewardStep = AddOnRewardStep::Saved;
}

bool SteamAddOnManager::IsRewardReceived(int32_t addOnId) {
    const int32_t index = KnownIndexOf(addOnId);
    if (index < 1 || index > kAddOnRewardBitCount) {
        return false;
    }
    const PlayerPossessions* possessions = PlayerPossessions::GetInstance();
    return possessions != nullptr && possessions->addOnRewardBits.Test(index - 1);
}

bool SteamAddOnManager::HasPendingReward(int32_t addOnId) {
    if (addOnId > 0) {
        return IsPresent(addOnId) && !IsRewardReceived(addOnId);
    }
    std::vector<int32_t> pending;
    ListPendingRewards(pending);
    return !pending.empty();
}

bool SteamAddOnManager::IsKnownAddOn(int32_t addOnId) {
    return addOnId > 0 && KnownIndexOf(addOnId) >= 0;
}

int32_t SteamAddOnManager::ListPendingRewards(std::vector<int32_t>& out) {
    out.clear();
    std::vector<int32_t> present;
    ListPresent(present);
    for (int32_t addOnId : present) {
        if (IsKnownAddOn(addOnId) && HasPendingReward(addOnId)) {
            out.push_back(addOnId);
        }
    }
    return 1;
}

int32_t SteamAddOnManager::ClaimReward(int32_t addOnId) {
    if (m_rewardStep == AddOnRewardStep::Saving || !HasPendingReward(addOnId)) {
        return 0;
    }
    m_rewardAddOnId = addOnId;
    m_rewardSaved = 0;
    m_rewardStep = AddOnRewardStep::Idle;
    if (!ApplyRewardTable(addOnId)) {
        return 0;
    }
    const int32_t index = KnownIndexOf(addOnId);
    PlayerPossessions* possessions = PlayerPossessions::GetInstance();
    if (possessions != nullptr && index >= 1 && index <= kAddOnRewardBitCount) {
        possessions->addOnRewardBits.Set(index - 1);
        possessions->changed = true;
        // The marks are kept in the play-data block: the save below must carry the new one.
        if (SavePlayData* save = SavePlayData::GetInstance()) {
            save->StoreFromPlayData();
        }
    }
    if (SaveDataManager* saves = SaveDataManager::GetInstance()) {
        saves->RequestSave(kAddOnRewardSaveMask);
    }
    m_rewardStep = AddOnRewardStep::Saving;
    return 1;
}

bool SteamAddOnManager::ApplyRewardTable(int32_t addOnId) {
    const auto& table = AddOnRewardTable();
    auto found = table.find(addOnId);
    if (found == table.end()) {
        return false;
    }
    for (const RewardEntry& entry : found->second) {
        GrantReward(entry);
        if (entry.kind == static_cast<int32_t>(RewardKind::Accessory)) {
            GrantReward(RewardEntry{static_cast<int32_t>(RewardKind::Seal), entry.id, entry.count});
        } else if (entry.kind == static_cast<int32_t>(RewardKind::AccessorySet)) {
            GrantReward(RewardEntry{static_cast<int32_t>(RewardKind::SealSet), entry.id, entry.count});
        }
    }
    if (SavePlayData* save = SavePlayData::GetInstance()) {
        save->StoreFromPlayData();
    }
    return true;
}

} // namespace Vantor::Velk
