#pragma once
// The cabinet's coin and credit unit: the coin switch (the input action map "Hardware Credit",
// "Coin In" on the Insert key) and the process-wide credit count. Main thread only.

#include "game/spine/CabinetDevice.h"

#include <cstdint>

namespace Vantor {
class InputAction;
class InputManager;
} // namespace Vantor

namespace Vantor::Velk {

class CabinetErrorReporter;
class CabinetIoBoard;
class CabinetSystemBoard;

constexpr const char* kHardwareCreditMapName = "Hardware Credit";
constexpr const char* kCoinInAction = "Coin In";
// Frames the coin switch may stay down before a coin jam is reported.
constexpr int32_t kCoinJamFrames = 15;

// What CabinetCreditUnit::TakeCredits hands over.
struct CreditRecord {
    int32_t count = 0;
    uint32_t flags = 0;
};

class CabinetCreditUnit final : public CabinetDevice {
public:
    // The devices are used, not owned, and must outlive the unit.
    CabinetCreditUnit(InputManager& input, const CabinetSystemBoard& board, const CabinetIoBoard& io,
                      CabinetErrorReporter& errors);
    ~CabinetCreditUnit() override;

    // Creates the map "Hardware Credit" with "Coin In" bound to Insert. True.
    bool Open() override;
    // Destroys the map.
    void Close() override;
    // Counts coins: each release of the coin switch adds one credit; holding it more than 15
    // frames reports a coin jam (code 101, flag 1) and restarts the hold count; each press of
    // "Service" adds one credit. Nothing unless the system board is in state 2 or 3.
    void Update(float deltaSeconds) override;

    // The process-wide credit count (kept across devices and lifetimes).
    static int32_t GetCredits();
    static void AddCredit();
    // Never below 0.
    static void RemoveCredit();
    static void ClearCredits();
    // Moves the credit count into record (count), clears record.flags and the credit count.
    static void TakeCredits(CreditRecord& record);
    // When record holds a count above 0 and the credit count is 0, the credit count becomes 1.
    static void RestoreCredits(const CreditRecord& record);

    int32_t GetCoinsThisFrame() const { return m_coinsThisFrame; }
    int32_t GetPendingCoins() const { return m_coinsPending; }
    int32_t GetTotalCoins() const { return m_coinsTotal; }
    int32_t GetHoldFrames() const { return m_holdFrames; }
    // True when "Service" is pressed while "LA" is down.
    bool IsServiceCombination() const;

private:
    const InputAction& CoinAction() const;

    InputManager& m_input;
    const CabinetSystemBoard& m_board;
    const CabinetIoBoard& m_io;
    CabinetErrorReporter& m_errors;
    bool m_open = false; // the map "Hardware Credit" was created by Open
    int32_t m_holdFrames = 0;
    int32_t m_coinsPending = 0;
    int32_t m_coinsTotal = 0;
    int32_t m_coinsThisFrame = 0;
};

} // namespace Vantor::Velk
