#include "game/data/SaveDataManager.h"

#include "engine/core/InstanceSlot.h"
#include "engine/core/Log.h"
#include "engine/core/StartThreadAndWait.h"
#include "engine/core/StepState.h"
#include "engine/core/SystemHelpers.h"
#include "game/data/JoinThread.h"
#include "game/data/PlayDataFront.h"
#include "game/data/SaveArcadeData.h"
#include "game/data/SaveCommonData.h"
#include "game/data/SaveCreationCardData.h"
#include "game/data/SaveCreationMissionData.h"
#include "game/data/SaveCreationReward.h"
#include "game/data/SaveDeckEditData.h"
#include "game/data/SaveFolder.h"
#include "game/data/SaveHeroLaboMissionData.h"
#include "game/data/SaveLicenseData.h"
#include "game/data/SaveNetworkData.h"
#include "game/data/SaveOnlineData.h"
#include "game/data/SavePatch0Data.h"
#include "game/data/SavePlayData.h"
#include "game/data/SaveSteamConfigData.h"
#include "game/data/SaveStoryData.h"
#include "game/data/SaveTitreData.h"
#include "game/menu/widgets/AccessIndicator.h"
#include "game/resource/KeySettings.h"

#include "platform/os/Files.h"
#include "platform/os/Folders.h"
#include "platform/os/Sync.h"
#include "platform/steam/Steam.h"

#include <cryptopp/aes.h>
#include <cryptopp/filters.h>
#include <cryptopp/modes.h>
#include <cryptopp/misc.h>

#include <algorithm>
#include <bit>
#include <cstring>

namespace Vantor::Velk {

namespace {

constexpr const char* kSaveLogChannel = "Save";
constexpr uint32_t kStageOneLoadMask = 0x2001FFE;
constexpr uint32_t kStageTwoLoadMask = 0x2003FFE;
constexpr int32_t kSaveIndicatorKind = 1;
constexpr const char* kSaveThreadName = "save thread";
constexpr size_t kSaveKeyLength = 32;
constexpr size_t kSaveCipherBlock = 16;

// Wipes a key buffer before it is freed.
void WipeSaveKey(std::vector<uint8_t>* key) {
    if (!key->empty()) {
        CryptoPP::SecureWipeBuffer(key->data(), key->size());
    }
    key->clear();
}

// The key settings of the save files, or null (logged by the settings).
const KeySettings* SaveKeys() {
    return KeySettings::Installed();
}

std::string SaveBlockNameOf(const std::u16string& path) {
    const std::string narrow = WideToUtf8(path);
    const size_t cut = narrow.find_last_of("\\/");
    return cut == std::string::npos ? narrow : narrow.substr(cut + 1);
}

} // namespace

// The worker's hand-over: the lock guards the done flag and the worker's result.
struct SaveDataManager::WorkerSync {
    Platform::Os::SrwLock lock;
    int32_t done = 0;
    int32_t error = 0;
};

struct SaveDataManager::ReadBuffers {
    std::string cipher;                // the file's bytes (its capacity kept)
    std::unique_ptr<uint8_t[]> plain;  // deciphered bytes; not zero-filled, grown only
    size_t plainCapacity = 0;
    std::vector<uint8_t> zeros;        // the image of a failed read

    uint8_t* Plain(size_t length) {
        if (length > plainCapacity) {
            plain.reset(new uint8_t[length]);
            plainCapacity = length;
        }
        return plain.get();
    }
};

// The save thread's job: writes the first entry of the current request and reports under the lock.
struct SaveWorkerAccess {
    static uint32_t WriteFirstEntry(void* argument) {
        auto* manager = static_cast<SaveDataManager*>(argument);
        const SaveDataManager::Entry& entry = manager->m_current.entries.front();
        const int32_t error = SaveDataManager::WriteBlockFile(manager->MakeFilePath(entry.name), entry.bytes.data(),
                                                              static_cast<uint32_t>(entry.bytes.size()));
        while (!manager->m_sync->lock.TryAcquireExclusive()) {
            Platform::Os::YieldThread();
        }
        manager->m_sync->done = 1;
        manager->m_sync->error = error;
        manager->m_sync->lock.ReleaseExclusive();
        return 0;
    }
};

SaveDataManager::SaveDataManager()
    : m_step(StepState::Create()), m_sync(std::make_unique<WorkerSync>()), m_readBuffers(std::make_unique<ReadBuffers>()) {
    InstanceSlot<SaveDataManager>::SetInstance(this);
    m_blocks.push_back(std::make_unique<SaveCommonData>());
    m_blocks.push_back(std::make_unique<SaveCreationMissionData>());
    m_blocks.push_back(std::make_unique<SaveCreationCardData>());
    m_blocks.push_back(std::make_unique<SavePlayData>());
    m_blocks.push_back(std::make_unique<SaveStoryData>());
    m_blocks.push_back(std::make_unique<SaveArcadeData>());
    m_blocks.push_back(std::make_unique<SaveDeckEditData>());
    m_blocks.push_back(std::make_unique<SaveOnlineData>());
    m_blocks.push_back(std::make_unique<SaveHeroLaboMissionData>());
    m_blocks.push_back(std::make_unique<SaveCreationReward>());
    m_blocks.push_back(std::make_unique<SaveNetworkData>());
    m_blocks.push_back(std::make_unique<SaveLicenseData>());
    m_blocks.push_back(std::make_unique<SaveTitreData>());
    m_blocks.push_back(std::make_unique<SavePatch0Data>());
    m_blocks.push_back(std::make_unique<SaveSteamConfigData>());
}

SaveDataManager::~SaveDataManager() {
    // The running write ends first; what is still queued is written here, so nothing asked for is lost.
    if (m_worker != nullptr) {
        JoinThread(m_worker);
        if (!m_current.entries.empty()) {
            m_current.entries.pop_front();
        }
    }
    for (;;) {
        for (const Entry& entry : m_current.entries) {
            WriteBlockFile(MakeFilePath(entry.name), entry.bytes.data(), static_cast<uint32_t>(entry.bytes.size()));
        }
        m_current = Request{};
        if (m_pending.empty()) {
            break;
        }
        m_current = std::move(m_pending.front());
        m_pending.pop_front();
    }
    m_blocks.clear();
    InstanceSlot<SaveDataManager>::ClearInstance(this);
}

SaveDataManager* SaveDataManager::GetInstance() {
    return InstanceSlot<SaveDataManager>::GetInstance();
}

SaveBlock* SaveDataManager::FindBlock(uint32_t bit) const {
    for (const std::unique_ptr<SaveBlock>& block : m_blocks) {
        if (block->GetBit() == bit) {
            return block.get();
        }
    }
    return nullptr;
}

int32_t SaveDataManager::GetState() const {
    return m_step != nullptr ? m_step->currentStep : kStateIdle;
}

void SaveDataManager::SetState(int32_t state) {
    if (m_step != nullptr) {
        m_step->SetStep(state);
    }
}

void SaveDataManager::ResetAllBlocks() {
    for (const std::unique_ptr<SaveBlock>& block : m_blocks) {
        block->Reset();
    }
}

int32_t SaveDataManager::CommonStage() const {
    const SaveCommonData* common = SaveCommonData::GetInstance();
    return common != nullptr ? common->GetImage().stage : 0;
}

void SaveDataManager::SetCommonStage(int32_t stage) {
    if (SaveCommonData* common = SaveCommonData::GetInstance()) {
        common->GetImage().stage = stage;
    }
}

// --- Files ---------------------------------------------------------------------------------------

std::u16string SaveDataManager::MakeFilePath(const std::string& blockName) const {
    const std::u16string folder = SaveFolder::Get();
    if (folder.empty()) {
        return {};
    }
    std::u16string path = folder + u"\\" + Utf8ToWide(blockName) + u"_" + Utf8ToWide(std::to_string(m_fileNumber)) +
                          u".dat";
    if (path.size() > kMaxPathLength) {
        return {};
    }
    return path;
}

uint32_t SaveDataManager::FileSizeFor(uint32_t size) {
    return static_cast<uint32_t>(kSaveCipherBlock * ((size + kTrailerLength) / kSaveCipherBlock + 1));
}

int32_t SaveDataManager::ReadBlockFile(const std::u16string& path, uint8_t* destination, uint32_t size,
                                       uint32_t* copied) {
    if (copied != nullptr) {
        *copied = 0;
    }
    const uint8_t* image = nullptr;
    const int32_t result = ReadBlockImage(path, size, &image);
    if (result != kNoError) {
        return result;
    }
    std::memcpy(destination, image, size);
    if (copied != nullptr) {
        *copied = size;
    }
    return kNoError;
}

int32_t SaveDataManager::ReadBlockImage(const std::u16string& path, uint32_t size, const uint8_t** image) {
    const std::string block = SaveBlockNameOf(path);
    auto refuse = [&](int32_t error, const char* reason) {
        LogPrint(kSaveLogChannel, "save file %s refused: %s", block.c_str(), reason);
        m_lastError = error;
        return error;
    };
    if (path.empty()) {
        return refuse(kErrorRead, "no save folder or path too long");
    }
    std::string& cipher = m_readBuffers->cipher;
    switch (Platform::Os::ReadWholeFileOfSize(Platform::Os::ToSystemPath(path), FileSizeFor(size), &cipher)) {
    case Platform::Os::FileReadResult::Ok:
        break;
    case Platform::Os::FileReadResult::Missing:
    case Platform::Os::FileReadResult::NotOpened:
        return refuse(kErrorMissing, "the file does not open");
    case Platform::Os::FileReadResult::WrongSize:
        return refuse(kErrorRead, "the file size does not fit the block");
    case Platform::Os::FileReadResult::Failed:
        return refuse(kErrorRead, "the file could not be read");
    }
    const KeySettings* keys = SaveKeys();
    std::vector<uint8_t> key;
    if (keys == nullptr || !keys->DeriveSaveKey(&key) || key.size() != kSaveKeyLength) {
        WipeSaveKey(&key);
        return refuse(kErrorRead, "no save key");
    }
    // The whole file deciphers in place of the kept plain buffer; the padding is checked as the
    // cipher's padding scheme (PKCS #7) defines it.
    const size_t cipherLength = cipher.size();
    if (cipherLength == 0 || cipherLength % kSaveCipherBlock != 0) {
        WipeSaveKey(&key);
        return refuse(kErrorRead, "the file does not decrypt");
    }
    uint8_t* plain = m_readBuffers->Plain(cipherLength);
    try {
        CryptoPP::CBC_Mode<CryptoPP::AES>::Decryption decryptor;
        decryptor.SetKeyWithIV(key.data(), key.size(), keys->SaveIv().data(), keys->SaveIv().size());
        decryptor.ProcessData(plain, reinterpret_cast<const uint8_t*>(cipher.data()), cipherLength);
    } catch (const CryptoPP::Exception&) {
        WipeSaveKey(&key);
        return refuse(kErrorRead, "the file does not decrypt");
    }
    WipeSaveKey(&key);
    const size_t padding = plain[cipherLength - 1];
    bool padded = padding >= 1 && padding <= kSaveCipherBlock;
    for (size_t i = 1; padded && i <= padding; ++i) {
        padded = plain[cipherLength - i] == padding;
    }
    if (!padded) {
        return refuse(kErrorRead, "the file does not decrypt");
    }
    const size_t plainLength = cipherLength - padding;
    const std::string& trailer = keys->SaveTrailer();
    if (plainLength != static_cast<size_t>(size) + kTrailerLength || trailer.size() != kTrailerLength ||
        std::memcmp(plain + size, trailer.data(), kTrailerLength) != 0) {
        return refuse(kErrorRead, "the image is not intact");
    }
    *image = plain;
    return kNoError;
}

int32_t SaveDataManager::WriteBlockFile(const std::u16string& path, const uint8_t* image, uint32_t size) {
    const std::string block = SaveBlockNameOf(path);
    if (path.empty()) {
        LogPrint(kSaveLogChannel, "save file of %u bytes not written: no save folder or path too long", size);
        return kErrorWrite;
    }
    const KeySettings* keys = SaveKeys();
    std::vector<uint8_t> key;
    if (keys == nullptr || !keys->DeriveSaveKey(&key) || key.size() != kSaveKeyLength ||
        keys->SaveTrailer().size() != kTrailerLength) {
        WipeSaveKey(&key);
        LogPrint(kSaveLogChannel, "save file %s not written: no save key", block.c_str());
        return kErrorWrite;
    }
    std::vector<uint8_t> plain(static_cast<size_t>(size) + kTrailerLength);
    std::memcpy(plain.data(), image, size);
    std::memcpy(plain.data() + size, keys->SaveTrailer().data(), kTrailerLength);
    std::vector<uint8_t> output(FileSizeFor(size), 0);
    size_t produced = 0;
    try {
        CryptoPP::CBC_Mode<CryptoPP::AES>::Encryption encryptor;
        encryptor.SetKeyWithIV(key.data(), key.size(), keys->SaveIv().data(), keys->SaveIv().size());
        auto* sink = new CryptoPP::ArraySink(output.data(), output.size());
        CryptoPP::StringSource source(plain.data(), plain.size(), true,
                                      new CryptoPP::StreamTransformationFilter(encryptor, sink));
        produced = static_cast<size_t>(sink->TotalPutLength());
    } catch (const CryptoPP::Exception&) {
        produced = 0;
    }
    WipeSaveKey(&key);
    CryptoPP::SecureWipeBuffer(plain.data(), plain.size());
    if (produced != output.size()) {
        LogPrint(kSaveLogChannel, "save file %s not written: encryption failed", block.c_str());
        return kErrorWrite;
    }
    if (!Platform::Os::ReplaceFile(Platform::Os::ToSystemPath(path), output.data(), output.size())) {
        LogPrint(kSaveLogChannel, "save file %s could not be written; the old file stays", block.c_str());
        return kErrorWrite;
    }
    return kNoError;
}

// --- Loading -------------------------------------------------------------------------------------

uint32_t SaveDataManager::LoadMask() const {
    const int32_t stage = CommonStage();
    if (stage <= 0) {
        return 0;
    }
    return stage == 1 ? kStageOneLoadMask : kStageTwoLoadMask;
}

bool SaveDataManager::BlockFilesExist(uint32_t mask) {
    // A failed write (4) says nothing about the files a load would read.
    if (m_lastError == kErrorRead || m_lastError == kErrorMissing) {
        return false;
    }
    for (const std::unique_ptr<SaveBlock>& block : m_blocks) {
        if ((block->GetBit() & mask) == 0) {
            continue;
        }
        const std::u16string path = MakeFilePath(block->GetName());
        if (path.empty() || !Platform::Os::CanOpenForReading(Platform::Os::ToSystemPath(path))) {
            LogPrint(kSaveLogChannel, "save file missing: %s_0.dat", block->GetName());
            return false;
        }
    }
    return true;
}

bool SaveDataManager::AnyBlockFilePresent() const {
    for (const std::unique_ptr<SaveBlock>& block : m_blocks) {
        const std::u16string path = MakeFilePath(block->GetName());
        if (!path.empty() && Platform::Os::CanOpenForReading(Platform::Os::ToSystemPath(path))) {
            return true;
        }
    }
    return false;
}

void SaveDataManager::KeepBlockFiles() {
    const std::u16string folder = SaveFolder::Get();
    if (folder.empty() || !AnyBlockFilePresent()) {
        return;
    }
    std::u16string kept;
    for (int32_t n = 1; n < 10000 && kept.empty(); ++n) {
        const std::u16string candidate = folder + u"\\kept_" + Utf8ToWide(std::to_string(n));
        if (Platform::Os::CreateDirectory(candidate)) {
            kept = candidate;
        }
    }
    if (kept.empty()) {
        LogPrint(kSaveLogChannel, "the save files could not be kept: no new folder could be made");
        return;
    }
    m_lastKeptFolder = kept;
    const std::string keptSystem = Platform::Os::ToSystemPath(kept);
    for (const std::unique_ptr<SaveBlock>& block : m_blocks) {
        const std::string path = Platform::Os::ToSystemPath(MakeFilePath(block->GetName()));
        if (!Platform::Os::CanOpenForReading(path)) {
            continue;
        }
        if (!Platform::Os::MoveFileIntoFolder(path, keptSystem)) {
            LogPrint(kSaveLogChannel, "save file %s could not be moved into %s", block->GetName(),
                       keptSystem.c_str());
        }
    }
    LogPrint(kSaveLogChannel, "the save files were kept in %s", keptSystem.c_str());
}

void SaveDataManager::LoadBlock(SaveBlock& block) {
    // A read leaves the image in the kept read buffer; a failed one gives zeros, which the checks
    // below expect.
    const uint8_t* image = nullptr;
    const int32_t result = ReadBlockImage(MakeFilePath(block.GetName()), block.GetSize(), &image);
    if (result != kNoError) {
        m_readBuffers->zeros.assign(block.GetSize(), 0);
        image = m_readBuffers->zeros.data();
    }
    block.CheckRaw(image);
    if (result == kNoError && block.GetStoredVersion(image) != block.GetCurrentVersion()) {
        LogPrint(kSaveLogChannel, "save block %s has version %d instead of %d: it is reset", block.GetName(),
                   block.GetStoredVersion(image), block.GetCurrentVersion());
        block.SetLoadError(true);
    }
    if (m_lastError == kNoError) {
        block.Deserialize(image, result == kNoError ? block.GetSize() : 0);
    }
}

bool SaveDataManager::LoadBlocks(uint32_t mask) {
    for (const std::unique_ptr<SaveBlock>& block : m_blocks) {
        if ((block->GetBit() & mask) == 0) {
            continue;
        }
        LoadBlock(*block);
        if (m_lastError != kNoError) {
            return false;
        }
    }
    return true;
}

void SaveDataManager::ResetAfterFailedLoad() {
    ResetAllBlocks();
    // The live data of blocks read before the failure is replaced by the reset images as well.
    std::vector<uint8_t> image;
    for (const std::unique_ptr<SaveBlock>& block : m_blocks) {
        image.assign(block->GetSize(), 0);
        block->Serialize(image.data());
        block->Deserialize(image.data(), block->GetSize());
        block->SetLoadError(false);
    }
}

void SaveDataManager::LoadCommonBlock() {
    if (m_loading) {
        return;
    }
    if (!BlockFilesExist(kCommonBlock)) {
        LogPrint(kSaveLogChannel, "no common save file: every block starts from its defaults");
        ResetAllBlocks();
        return;
    }
    if (!LoadBlocks(kCommonBlock)) {
        m_loadFailed = true;
        KeepBlockFiles();
    }
    SaveBlock& common = *m_blocks.front();
    common.OnLoaded();
    if (common.HasLoadError()) {
        common.Reset();
        common.SetLoadError(false);
    }
    if (!m_loadFailed) {
        LogPrint(kSaveLogChannel, "common save block loaded (stage %d)", CommonStage());
    }
}

void SaveDataManager::LoadAll() {
    if (m_loading) {
        return;
    }
    const uint32_t mask = LoadMask();
    if (!BlockFilesExist(mask)) {
        if (mask != 0 && m_lastError == kNoError) {
            KeepBlockFiles();
        }
        ResetAfterFailedLoad();
        return;
    }
    m_loading = true;
    LoadAndValidate();
    m_loading = false;
}

void SaveDataManager::LoadAndValidate() {
    const uint32_t mask = LoadMask();
    if (LoadBlocks(mask)) {
        for (const std::unique_ptr<SaveBlock>& block : m_blocks) {
            if (block->GetBit() == kCommonBlock) {
                continue;
            }
            block->OnLoaded();
            if (block->HasLoadError()) {
                block->Reset();
                block->SetLoadError(false);
            }
        }
        LogPrint(kSaveLogChannel, "save blocks 0x%X loaded", mask);
        return;
    }
    m_loadFailed = true;
    KeepBlockFiles();
    ResetAfterFailedLoad();
}

// --- Saving --------------------------------------------------------------------------------------

SaveDataManager::Request SaveDataManager::BuildRequest(uint32_t mask) const {
    Request request;
    for (uint32_t bit = 1; bit != 0; bit <<= 1) {
        if ((mask & bit) == 0) {
            continue;
        }
        SaveBlock* block = FindBlock(bit);
        if (block == nullptr) {
            continue;
        }
        Entry entry;
        entry.bit = bit;
        entry.name = block->GetName();
        entry.bytes.assign(block->GetSize(), 0);
        block->Serialize(entry.bytes.data());
        request.entries.push_back(std::move(entry));
        request.mask |= bit;
        request.requested |= bit;
    }
    return request;
}

void SaveDataManager::RequestSave(uint32_t blockMask) {
    if (!m_busy) {
        m_lastError = kNoError;
    }
    SaveCommonData* common = SaveCommonData::GetInstance();
    if (const PlayDataFront* front = PlayDataFront::GetInstance(); front != nullptr && common != nullptr) {
        for (int32_t slot = 0; slot < PlayDataFront::kSlotCount; ++slot) {
            common->GetImage().heroTownWords[slot] = front->GetPlayTime(slot);
        }
    }
    Request request = BuildRequest(blockMask);
    if (request.mask == 0) {
        LogPrint(kSaveLogChannel, "save request 0x%X names no block: nothing is written", blockMask);
        return;
    }
    if (m_busy) {
        m_pending.push_back(std::move(request));
        return;
    }
    m_busy = true;
    m_current = std::move(request);
    SetState(kStateSaving);
}

void SaveDataManager::StartWorker() {
    {
        m_sync->lock.AcquireExclusive();
        m_sync->done = 0;
        m_sync->error = kNoError;
        m_sync->lock.ReleaseExclusive();
    }
    ThreadDescription description;
    description.name = kSaveThreadName;
    description.stackSize = kSaveThreadStack;
    description.priorityIndex = static_cast<int32_t>(ThreadPriorityIndex::Normal);
    description.affinityMask = 0;
    Platform::Os::ThreadHandle* thread = nullptr;
    if (StartThreadAndWait(description, &SaveWorkerAccess::WriteFirstEntry, this, &thread) != Thread::kStarted) {
        LogPrint(kSaveLogChannel, "save block %s not written: the save thread could not be started",
                   m_current.entries.front().name.c_str());
        m_sync->lock.AcquireExclusive();
        m_sync->done = 1;
        m_sync->error = kErrorWrite;
        m_sync->lock.ReleaseExclusive();
        return;
    }
    m_worker = thread;
}

void SaveDataManager::FinishEntry(int32_t error) {
    if (error != kNoError) {
        m_lastError = error;
    }
    m_current.mask &= ~m_current.entries.front().bit;
    m_current.entries.pop_front();
}

void SaveDataManager::Update() {
    if (m_noticeTimer > 0) {
        --m_noticeTimer;
        if (m_noticeTimer == 0) {
            if (GetState() != kStateIdle) {
                m_noticeTimer = 1; // the notice stays while the save runs
            } else if (Menu::AccessIndicator* indicator = Menu::AccessIndicator::GetInstance();
                       indicator != nullptr && indicator->GetKind() == kSaveIndicatorKind) {
                indicator->Hide(false);
            }
        }
    }
    switch (GetState()) {
    case kStateSaving:
        if (m_silentSaves > 0) {
            --m_silentSaves;
        } else {
            if (Menu::AccessIndicator* indicator = Menu::AccessIndicator::GetInstance()) {
                indicator->Show(kSaveIndicatorKind);
            }
            m_noticeTimer = kNoticeFrames;
        }
        [[fallthrough]];
    case kStateNextBlock:
        StartWorker();
        SetState(kStateWaiting);
        break;
    case kStateWaiting: {
        if (!m_sync->lock.TryAcquireExclusive()) {
            break;
        }
        const int32_t done = m_sync->done;
        const int32_t error = m_sync->error;
        m_sync->lock.ReleaseExclusive();
        if (done == 0) {
            break;
        }
        if (m_worker != nullptr) {
            JoinThread(m_worker);
        }
        m_sync->done = 0;
        FinishEntry(error);
        if (m_current.mask != 0 && !m_current.entries.empty()) {
            SetState(kStateNextBlock);
        } else {
            if (m_lastError == kNoError) {
                LogPrint(kSaveLogChannel, "save blocks 0x%X written to %s", m_current.requested,
                           Platform::Os::ToSystemPath(SaveFolder::Get()).c_str());
            } else {
                LogPrint(kSaveLogChannel, "save blocks 0x%X written with error %d", m_current.requested,
                           m_lastError);
            }
            m_current = Request{};
            SetState(kStateFinished);
        }
        break;
    }
    case kStateFinished:
        if (!m_pending.empty()) {
            m_current = std::move(m_pending.front());
            m_pending.pop_front();
            SetState(kStateSaving);
        } else {
            m_busy = false;
            SetState(kStateIdle);
        }
        break;
    default:
        break;
    }
}

std::string GetPlatformUserName() {
    Platform::Steam::Friends* friends = Platform::Steam::GetFriends();
    return friends != nullptr ? friends->GetPersonaName() : std::string();
}

} // namespace Vantor::Velk
