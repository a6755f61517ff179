#include "game/data/CreationUnlock.h"

#include "engine/core/Log.h"
#include "game/data/EditMissionTables.h"
#include "game/data/SaveCreationMissionData.h"
#include "game/data/SaveDataManager.h"
#include "game/resource/LanguageText.h"
#include "game/resource/MessageTable.h"
#include "game/resource/MessageWindow.h"

#include <algorithm>

namespace Vantor::Velk {

namespace {

constexpr const char* kUnlockLabelPrefix = "CREATION_UNLOCK";
constexpr int32_t kUnlockLabelFile = 5;
constexpr int32_t kUnlockOtherFile = 6;
constexpr int32_t kUnlockTemplateEntry = 11;
constexpr int32_t kUnlockTextStyle = 8;
constexpr int32_t kUnlockWindowStyle = 0;

bool IsIdUnlocked(const SaveCreationMissionData& block, int32_t id) {
    for (int32_t i = 0; i < SaveCreationMissionData::kUnlockedIdCount; ++i) {
        if (block.GetUnlockedId(i) == id) {
            return true;
        }
    }
    return false;
}

} // namespace

CreationUnlock::CreationUnlock() = default;

CreationUnlock::~CreationUnlock() = default;

bool CreationUnlock::Load() {
    auto table = std::make_unique<EditMissionUnlockTable>();
    if (!LoadDataTableFile(*table, kEditMissionUnlockTablePath)) {
        LogPrint("GameData", "creation unlock: %s could not be read; nothing unlocks", kEditMissionUnlockTablePath);
        m_table.reset();
        return false;
    }
    m_table = std::move(table);
    return true;
}

bool CreationUnlock::Check() {
    m_pending.clear();
    m_position = 0;
    const SaveCreationMissionData* block = SaveCreationMissionData::GetInstance();
    if (m_table == nullptr || block == nullptr) {
        return false;
    }
    const int64_t counter = static_cast<int64_t>(block->GetPlayCounter()) + m_increment;
    const auto& rows = m_table->Rows();
    for (size_t i = 0; i < rows.size(); ++i) {
        if (counter >= rows[i]->condition && !IsIdUnlocked(*block, rows[i]->id)) {
            m_pending.push_back(static_cast<int32_t>(i));
        }
    }
    return !m_pending.empty();
}

bool CreationUnlock::Start() {
    m_increment = 1;
    const bool pending = Check();
    m_state = pending ? StateAnnounce : StateCommit;
    return pending;
}

void CreationUnlock::AnnounceCurrent() {
    if (m_table == nullptr || m_position < 0 || static_cast<size_t>(m_position) >= m_pending.size()) {
        return;
    }
    const EditMissionUnlockRow& row = *m_table->Rows()[static_cast<size_t>(m_pending[static_cast<size_t>(m_position)])];
    MessageTable& messages = MessageTable::GetInstance();
    const bool unlockLabel = row.msgId.compare(0, 15, kUnlockLabelPrefix) == 0;
    const std::string name = messages.GetTextByLabel(row.msgId, unlockLabel ? kUnlockLabelFile : kUnlockOtherFile);
    std::string text = messages.GetText(kUnlockTemplateEntry, kUnlockLabelFile);
    ReplaceAll(text, "<unlock_name>", name);
    MessageWindow* window = MessageWindow::GetCommon();
    if (window == nullptr) {
        LogPrint("GameData", "creation unlock: no message window; \"%s\" is not announced", row.msgId.c_str());
        return;
    }
    window->SetText(text, kUnlockTextStyle, true);
    window->Open(kUnlockWindowStyle, m_windowValue, kWindowSeconds, 0);
}

void CreationUnlock::Commit() {
    SaveCreationMissionData* block = SaveCreationMissionData::GetInstance();
    if (block == nullptr) {
        return;
    }
    block->SetPlayCounter(block->GetPlayCounter() + m_increment);
    for (int32_t index : m_pending) {
        const int32_t id = m_table != nullptr ? m_table->Rows()[static_cast<size_t>(index)]->id : 0;
        for (int32_t i = 0; i < SaveCreationMissionData::kUnlockedIdCount; ++i) {
            if (block->GetUnlockedId(i) == 0) {
                block->SetUnlockedId(i, id);
                break;
            }
        }
    }
    if (SaveDataManager* saves = SaveDataManager::GetInstance()) {
        saves->RequestSave(SaveCreationMissionData::kBit);
    }
}

void CreationUnlock::Update() {
    switch (m_state) {
    case StateAnnounce:
        AnnounceCurrent();
        m_state = StateWaitWindow;
        break;
    case StateWaitWindow: {
        const MessageWindow* window = MessageWindow::GetCommon();
        if (window == nullptr || window->IsClosed()) {
            ++m_position;
            m_state = static_cast<size_t>(m_position) < m_pending.size() ? StateAnnounce : StateCommit;
        }
        break;
    }
    case StateCommit:
        Commit();
        m_state = StateWaitSave;
        break;
    case StateWaitSave: {
        const SaveDataManager* saves = SaveDataManager::GetInstance();
        if (saves == nullptr || !saves->IsBusy()) {
            m_state = StateDone;
        }
        break;
    }
    default:
        break;
    }
}

bool IsUnlockReached(int32_t typeId, int32_t param) {
    EditMissionTables* tables = EditMissionTables::GetInstance();
    if (tables == nullptr) {
        return true;
    }
    tables->AcquireUnlock();
    bool reached = true;
    if (const EditMissionUnlockTable* table = EditMissionTables::GetUnlockTable()) {
        for (const auto& row : table->Rows()) {
            if (row->typeId == typeId && row->param == param) {
                const SaveCreationMissionData* block = SaveCreationMissionData::GetInstance();
                reached = block != nullptr && block->GetPlayCounter() >= row->condition;
                break;
            }
        }
    }
    tables->ReleaseUnlock();
    return reached;
}

} // namespace Vantor::Velk
