#pragma once
// What the game asks of the save-data manager: writing save blocks, and whether the last save is done
// and succeeded. The manager that writes the save files derives from this class and registers its
// instance with SetInstance. Main thread only.

#include <cstdint>

namespace Vantor::Velk {

class SaveDataManager {
public:
    static constexpr int32_t kStateIdle = 0; // no save or load running
    static constexpr int32_t kNoError = 0;

    virtual ~SaveDataManager();

    // The registered manager, or null. Not owned here; the owner clears it before destroying it.
    static SaveDataManager* GetInstance();
    static void SetInstance(SaveDataManager* manager);

    // Asks for the save blocks whose bits are set to be written: queued while a save runs, started at
    // once otherwise.
    virtual void RequestSave(uint32_t blockMask) = 0;

    // 0 when no save or load is running.
    int32_t GetState() const { return m_state; }
    // 0 when the last operation succeeded.
    int32_t GetLastError() const { return m_lastError; }

protected:
    int32_t m_state = kStateIdle;
    int32_t m_lastError = kNoError;
};

} // namespace Vantor::Velk
