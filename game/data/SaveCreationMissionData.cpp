#include "game/data/SaveCreationMissionData.h"

namespace Vantor::Velk {

SaveCreationMissionData::SaveCreationMissionData() {
    for (std::unique_ptr<CreationMissionData>& mission : m_missions) {
        mission = std::make_unique<CreationMissionData>();
    }
    Reset();
}

void SaveCreationMissionData::Reset() {
    m_image.Set<int32_t>(0, GetCurrentVersion());
    for (size_t i = 0; i < kMissionCount; ++i) {
        m_missions[i]->Clear();
        m_missions[i]->ExportRecord(m_image.Data() + kSlots + i * CreationMissionData::kImageSize);
    }
    m_image.Fill(kTextM1, kTail - kTextM1, 0);
    m_image.Fill(kTail, kSize - kTail, 0);
    m_image.Set<uint16_t>(289192, 0x0FFF);
}

void SaveCreationMissionData::OnLoaded() {
    if (HasLoadError()) {
        return;
    }
    for (size_t i = 0; i < kMissionCount; ++i) {
        m_missions[i]->ImportRecord(m_image.Data() + kSlots + i * CreationMissionData::kImageSize);
    }
}

void SaveCreationMissionData::StoreMission(const CreationMissionData& mission, int32_t index) {
    if (index < 0 || index >= static_cast<int32_t>(kMissionCount)) {
        return;
    }
    CreationMissionData& live = *m_missions[static_cast<size_t>(index)];
    live = mission;
    live.ExportRecord(m_image.Data() + kSlots + static_cast<size_t>(index) * CreationMissionData::kImageSize);
}

CreationMissionData* SaveCreationMissionData::GetMission(int32_t index) {
    if (index < 0 || index >= static_cast<int32_t>(kMissionCount)) {
        return nullptr;
    }
    return m_missions[static_cast<size_t>(index)].get();
}

std::string SaveCreationMissionData::GetTableText(size_t table, int32_t count, size_t size, int32_t index) const {
    if (index < 0 || index >= count) {
        return {};
    }
    return m_image.GetText(table + static_cast<size_t>(index) * size, size);
}

void SaveCreationMissionData::SetTableText(size_t table, int32_t count, size_t size, int32_t index,
                                           const std::string& text) {
    if (index < 0 || index >= count) {
        return;
    }
    m_image.SetText(table + static_cast<size_t>(index) * size, size, text);
}

} // namespace Vantor::Velk
