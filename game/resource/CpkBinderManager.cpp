#include "game/resource/CpkBinderManager.h"

#include "engine/core/InstanceSlot.h"
#include "game/resource/KeySettings.h"

#include "platform/archive/FileSystem.h"
#include "platform/os/Clock.h"

#include <atomic>
#include <cstring>

namespace Vantor::Velk {

namespace Archive = Platform::Archive;

struct CpkBinderManager::Slot {
    Archive::BinderHandle binder;
    Archive::BindId bindId;
    void* bindWork;
};

namespace {

constexpr uint32_t kBindPollMilliseconds = 10;
constexpr size_t kUncomparedPrefixLength = 9; // "resource/"

// The library configuration, fields in the library's order.
Archive::LibraryConfig MakeLibraryConfig() {
    Archive::LibraryConfig config;
    config.threadModel = 0;
    config.numBinders = 16;
    config.numLoaders = 440;
    config.numGroupLoaders = 2;
    config.numStdioHandles = 16;
    config.numInstallers = 0;
    config.maxBinds = 122;
    config.maxFiles = 122;
    config.maxPath = 261;
    config.version = 0x02750500;
    return config;
}

// The library's errors are turned into its message text and dropped.
void OnArchiveError(void*, Archive::ErrorId id, const char*) {
    static_cast<void>(Archive::ErrorMessage(id));
}

void* AllocateWork(int32_t size) {
    return Allocate(static_cast<uint64_t>(size > 0 ? size : 0), 16, 0, -1, 0);
}

} // namespace

CpkBinderManager::CpkBinderManager() {
    m_slots = static_cast<Slot*>(Allocate(sizeof(Slot) * kArchiveCount, 16, 0, -1, 0));
    if (m_slots != nullptr) {
        std::memset(static_cast<void*>(m_slots), 0, sizeof(Slot) * kArchiveCount);
    }
    m_keys = KeySettings::Installed();
    InstanceSlot<CpkBinderManager>::SetInstance(this);
}

CpkBinderManager::~CpkBinderManager() {
    Finalize();
    Free(m_slots);
    m_slots = nullptr;
    InstanceSlot<CpkBinderManager>::ClearInstance(this);
}

CpkBinderManager* CpkBinderManager::GetInstance() {
    return InstanceSlot<CpkBinderManager>::GetInstance();
}

int32_t CpkBinderManager::Initialize() {
    if (m_slots == nullptr || m_libraryInitialized) {
        return 0;
    }
    Archive::SetErrorCallback(&OnArchiveError, nullptr);

    const Archive::LibraryConfig config = MakeLibraryConfig();
    int32_t workSize = 0;
    if (Archive::CalculateLibraryWorkSize(config, &workSize) != Archive::Result::Ok) {
        return 0;
    }
    m_libraryWork = AllocateWork(workSize);
    if (m_libraryWork == nullptr) {
        return 0;
    }
    if (Archive::InitializeLibrary(config, m_libraryWork, workSize) != Archive::Result::Ok) {
        Free(m_libraryWork);
        m_libraryWork = nullptr;
        return 0;
    }
    m_libraryInitialized = true;

    for (int32_t index = 0; index < kArchiveCount; ++index) {
        Slot& slot = m_slots[index];
        const char* archiveFile = ArchiveTable[index].archiveFile;
        if (Archive::CreateBinder(&slot.binder) != Archive::Result::Ok) {
            slot.binder = nullptr;
            continue;
        }
        int32_t analysisSize = 0;
        int32_t bindWorkSize = 0;
        Archive::Result analysed = Archive::CalculateAnalysisWorkSize(archiveFile, &analysisSize);
        if (analysed == Archive::Result::Ok) {
            void* analysisWork = AllocateWork(analysisSize);
            analysed = analysisWork == nullptr
                           ? Archive::Result::Failed
                           : Archive::AnalyzeArchive(archiveFile, analysisWork, analysisSize, &bindWorkSize);
            Free(analysisWork);
        }
        if (analysed == Archive::Result::Ok) {
            slot.bindWork = AllocateWork(bindWorkSize);
            if (slot.bindWork == nullptr || Archive::BindArchive(slot.binder, archiveFile, slot.bindWork, bindWorkSize,
                                                                 &slot.bindId) != Archive::Result::Ok) {
                analysed = Archive::Result::Failed;
            }
        }
        if (analysed != Archive::Result::Ok) {
            Archive::DestroyBinder(slot.binder);
            Free(slot.bindWork);
            slot = Slot{};
        }
    }

    // Every bind is waited for, also after one has failed, so that no archive is used while it is
    // still binding. A failed bind is removed; its archive then serves nothing.
    int32_t result = 1;
    for (int32_t index = 0; index < kArchiveCount; ++index) {
        Slot& slot = m_slots[index];
        if (slot.binder == nullptr || slot.bindId == Archive::kNoBind) {
            continue;
        }
        for (;;) {
            Archive::BindStatus status = Archive::BindStatus::None;
            Archive::GetBindStatus(slot.bindId, &status);
            if (status == Archive::BindStatus::Complete) {
                break;
            }
            if (status == Archive::BindStatus::Error) {
                Archive::Unbind(slot.bindId);
                slot.bindId = Archive::kNoBind;
                Free(slot.bindWork);
                slot.bindWork = nullptr;
                result = 0;
                break;
            }
            Archive::ExecuteServer();
            Platform::Os::Sleep(kBindPollMilliseconds);
        }
    }
    return result;
}

void CpkBinderManager::Finalize() {
    if (m_libraryInitialized) {
        Archive::FinalizeLibrary();
        m_libraryInitialized = false;
    }
    Free(m_libraryWork);
    m_libraryWork = nullptr;
    if (m_slots == nullptr) {
        return;
    }
    for (int32_t index = 0; index < kArchiveCount; ++index) {
        Slot& slot = m_slots[index];
        if (slot.binder == nullptr) {
            continue;
        }
        if (slot.bindId != Archive::kNoBind) {
            Archive::Unbind(slot.bindId);
            slot.bindId = Archive::kNoBind;
        }
        Archive::DestroyBinder(slot.binder);
        slot.binder = nullptr;
        Free(slot.bindWork);
        slot.bindWork = nullptr;
    }
}

int32_t CpkBinderManager::FindBinder(std::string_view path) const {
    if (path.size() <= kUncomparedPrefixLength || m_slots == nullptr) {
        return kNoArchive;
    }
    const std::string_view rest = path.substr(kUncomparedPrefixLength);
    for (int32_t index = 0; index < kArchiveCount; ++index) {
        if (m_slots[index].binder == nullptr) {
            continue;
        }
        const ArchiveTableRow& row = ArchiveTable[index];
        const std::string_view prefix =
            std::string_view(row.pathPrefix, row.prefixLength).substr(kUncomparedPrefixLength);
        if (rest.substr(0, prefix.size()) == prefix) {
            return index;
        }
    }
    return kNoArchive;
}

Platform::Archive::Binder* CpkBinderManager::GetBinder(int32_t index) const {
    if (m_slots == nullptr || index < 0 || index >= kArchiveCount) {
        return nullptr;
    }
    return m_slots[index].binder;
}

std::string_view CpkBinderManager::RelativePath(std::string_view path, int32_t index) {
    if (index < 0 || index >= kArchiveCount) {
        return {};
    }
    const size_t skip = size_t{ArchiveTable[index].prefixLength} + 1;
    return path.size() > skip ? path.substr(skip) : std::string_view();
}

} // namespace Vantor::Velk
