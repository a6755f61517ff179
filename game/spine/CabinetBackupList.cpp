#include "game/spine/CabinetBackupList.h"

#include "game/spine/HardwareSettings.h"

#include <algorithm>

namespace Vantor::Velk {

bool CabinetBackupList::Open() {
    SetDrives(Hardware::GetSettingText("$HW/APPDATA_DRIVE_0"), Hardware::GetSettingText("$HW/APPDATA_DRIVE_1"));
    Clear();
    return true;
}

void CabinetBackupList::Close() {
    Clear();
}

int32_t CabinetBackupList::Add(const std::string& name, uint8_t value) {
    if (m_counter == kAddingDisabled) {
        return 0;
    }
    ++m_counter;
    m_entries.push_back(CabinetBackupEntry{m_counter, name, m_drive0, m_drive1, value});
    return m_counter;
}

const CabinetBackupEntry* CabinetBackupList::Find(int32_t number) const {
    auto it = std::find_if(m_entries.begin(), m_entries.end(),
                           [number](const CabinetBackupEntry& entry) { return entry.number == number; });
    return it != m_entries.end() ? &*it : nullptr;
}

void CabinetBackupList::Remove(int32_t number) {
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(),
                                   [number](const CabinetBackupEntry& entry) { return entry.number == number; }),
                    m_entries.end());
}

void CabinetBackupList::Clear() {
    m_entries.clear();
}

void CabinetBackupList::SetDrives(std::string drive0, std::string drive1) {
    m_drive0 = std::move(drive0);
    m_drive1 = std::move(drive1);
}

} // namespace Vantor::Velk
