#include "game/data/SaveDataManager.h"

#include "engine/core/Log.h"
#include "game/data/SaveCommonData.h"

#include <cstring>

namespace Vantor::Velk {

namespace {

constexpr const char* kLogChannel = "Save";
constexpr uint32_t kStageOneLoadMask = 0x2001FFE;
constexpr uint32_t kStageTwoLoadMask = 0x2003FFE;
SaveDataManager* g_saveDataManager = nullptr;

} // namespace

const std::vector<SaveDataManager::Block>& SaveDataManager::Blocks() {
    static const std::vector<Block> kBlocks = {
        {"save_common_data", 0x1},       {"save_creation_mission_data", 0x2}, {"save_creation_card_data", 0x4},
        {"save_play_data", 0x8},         {"save_story_data", 0x10},           {"save_arcade_data", 0x20},
        {"save_deck_edit_data", 0x40},   {"save_online_data", 0x80},          {"save_herolabo_mission_data", 0x100},
        {"save_creation_reward", 0x200}, {"save_network_data", 0x400},        {"save_license_data", 0x800},
        {"save_titre_data", 0x1000},     {"save_patch0_data", 0x2000},        {"save_steam_config_data", 0x2000000},
    };
    return kBlocks;
}

SaveDataManager::SaveDataManager() : m_otherBlocks(Blocks().size()) {}

SaveDataManager::~SaveDataManager() {
    if (g_saveDataManager == this) {
        g_saveDataManager = nullptr;
    }
}

SaveDataManager* SaveDataManager::GetInstance() {
    return g_saveDataManager;
}

void SaveDataManager::SetInstance(SaveDataManager* manager) {
    g_saveDataManager = manager;
}

void SaveDataManager::ResetAllBlocks() {
    if (SaveCommonData::GetInstance() == nullptr) {
        m_common = std::make_unique<SaveCommonData>();
    }
    SaveCommonData::GetInstance()->InitLanguage();
    for (std::vector<uint8_t>& block : m_otherBlocks) {
        block.clear();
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

uint32_t SaveDataManager::LoadMask() const {
    const int32_t stage = CommonStage();
    if (stage <= 0) {
        return 0;
    }
    return stage == 1 ? kStageOneLoadMask : kStageTwoLoadMask;
}

bool SaveDataManager::BlockFilesExist(uint32_t mask) {
    if (m_lastError != kNoError) {
        return false;
    }
    for (const Block& block : Blocks()) {
        if ((block.bit & mask) == 0) {
            continue;
        }
        if (m_storage == nullptr || !m_storage->Exists(block.name)) {
            return false;
        }
    }
    return true;
}

bool SaveDataManager::LoadBlock(const Block& block) {
    std::vector<uint8_t> bytes;
    if (m_storage == nullptr || !m_storage->Read(block.name, &bytes)) {
        LogPrint(kLogChannel, "save block %s could not be read", block.name);
        m_lastError = kErrorRead;
        return false;
    }
    if (block.bit == kCommonBlock) {
        SaveCommonData* common = SaveCommonData::GetInstance();
        if (bytes.size() != SaveCommonData::kImageSize) {
            LogPrint(kLogChannel, "save block %s has %zu bytes instead of %u", block.name, bytes.size(),
                       SaveCommonData::kImageSize);
            m_lastError = kErrorRead;
            return false;
        }
        if (common != nullptr) {
            std::memcpy(&common->GetImage(), bytes.data(), SaveCommonData::kImageSize);
        }
        return true;
    }
    for (size_t i = 0; i < Blocks().size(); ++i) {
        if (Blocks()[i].bit == block.bit) {
            m_otherBlocks[i] = std::move(bytes);
        }
    }
    return true;
}

void SaveDataManager::LoadCommonBlock() {
    if (m_loading) {
        return;
    }
    if (!BlockFilesExist(kCommonBlock)) {
        ResetAllBlocks();
        return;
    }
    if (SaveCommonData::GetInstance() == nullptr) {
        m_common = std::make_unique<SaveCommonData>();
    }
    if (!LoadBlock(Blocks().front())) {
        m_loadFailed = true;
        SaveCommonData::GetInstance()->InitLanguage();
    }
}

void SaveDataManager::LoadAll() {
    if (m_loading) {
        return;
    }
    const uint32_t mask = LoadMask();
    if (!BlockFilesExist(mask)) {
        ResetAllBlocks();
        return;
    }
    m_loading = true;
    for (const Block& block : Blocks()) {
        if ((block.bit & mask) != 0 && !LoadBlock(block)) {
            m_loadFailed = true;
            ResetAllBlocks();
            break;
        }
    }
    m_loading = false;
}

std::vector<uint8_t> SaveDataManager::Serialize(uint32_t bit) const {
    if (bit == kCommonBlock) {
        const SaveCommonData* common = SaveCommonData::GetInstance();
        if (common == nullptr) {
            return std::vector<uint8_t>(SaveCommonData::kImageSize, 0);
        }
        const auto* image = reinterpret_cast<const uint8_t*>(&common->GetImage());
        return std::vector<uint8_t>(image, image + SaveCommonData::kImageSize);
    }
    for (size_t i = 0; i < Blocks().size(); ++i) {
        if (Blocks()[i].bit == bit) {
            return m_otherBlocks[i];
        }
    }
    return {};
}

SaveDataManager::Request SaveDataManager::BuildRequest(uint32_t mask) const {
    Request request;
    for (uint32_t bit = 1; bit != 0; bit <<= 1) {
        if ((mask & bit) == 0) {
            continue;
        }
        for (const Block& block : Blocks()) {
            if (block.bit == bit) {
                request.entries.push_back(Entry{bit, block.name, Serialize(bit)});
                request.mask |= bit;
                break;
            }
        }
    }
    return request;
}

void SaveDataManager::RequestSave(uint32_t blockMask) {
    m_lastError = kNoError;
    Request request = BuildRequest(blockMask);
    if (m_busy) {
        m_pending.push_back(std::move(request));
        return;
    }
    m_busy = true;
    m_current = std::move(request);
    m_state = kStateSaving;
}

void SaveDataManager::Update() {
    if (m_state == kStateSaving) {
        if (m_silentSaves > 0) {
            --m_silentSaves;
        }
        if (m_storage == nullptr && !m_current.entries.empty()) {
            LogPrint(kLogChannel, "save of blocks 0x%X not written: no save storage", m_current.mask);
            m_lastError = kErrorWrite;
        }
        for (const Entry& entry : m_current.entries) {
            if (m_storage != nullptr && !m_storage->Write(entry.name, entry.bytes)) {
                LogPrint(kLogChannel, "save block %s could not be written", entry.name.c_str());
                m_lastError = kErrorWrite;
            }
        }
        m_current = Request{};
        m_state = kStateFinished;
        return;
    }
    if (m_state == kStateFinished) {
        if (!m_pending.empty()) {
            m_current = std::move(m_pending.front());
            m_pending.pop_front();
            m_state = kStateSaving;
        } else {
            m_busy = false;
            m_state = kStateIdle;
        }
    }
}

} // namespace Vantor::Velk
