#pragma once
// The cabinet's list of numbered backup entries, kept in memory. Main thread only.

#include "game/spine/CabinetDevice.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Vantor::Velk {

struct CabinetBackupEntry {
    int32_t number = 0;
    std::string name;
    std::string drive0; // the list's application-data drive paths when the entry was added
    std::string drive1;
    uint8_t value = 0;
};

class CabinetBackupList final : public CabinetDevice {
public:
    // The number counter value that disables adding.
    static constexpr int32_t kAddingDisabled = -1;

    // Copies "$HW/APPDATA_DRIVE_0" and "$HW/APPDATA_DRIVE_1" into the drive paths and empties the
    // list. True.
    bool Open() override;
    // Empties the list.
    void Close() override;

    // Adds an entry numbered counter + 1 (the counter advances) and returns its number; 0 without
    // adding while the counter is kAddingDisabled.
    int32_t Add(const std::string& name, uint8_t value);
    // The entry of that number, or null; valid until the list changes.
    const CabinetBackupEntry* Find(int32_t number) const;
    // Removes every entry of that number.
    void Remove(int32_t number);
    void Clear();

    size_t GetCount() const { return m_entries.size(); }
    int32_t GetCounter() const { return m_counter; }
    void SetCounter(int32_t counter) { m_counter = counter; }
    const std::string& GetDrive(int32_t index) const { return index == 0 ? m_drive0 : m_drive1; }
    void SetDrives(std::string drive0, std::string drive1);

private:
    std::vector<CabinetBackupEntry> m_entries;
    std::string m_drive0;
    std::string m_drive1;
    int32_t m_counter = 0;
};

} // namespace Vantor::Velk
