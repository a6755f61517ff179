#include "game/spine/CabinetCreditUnit.h"

#include "engine/core/input/InputAction.h"
#include "engine/core/input/InputManager.h"
#include "game/spine/CabinetErrorReporter.h"
#include "game/spine/CabinetIoBoard.h"
#include "game/spine/CabinetSystemBoard.h"

namespace Vantor::Velk {

namespace {

int32_t g_credits = 0;

} // namespace

CabinetCreditUnit::CabinetCreditUnit(InputManager& input, const CabinetSystemBoard& board, const CabinetIoBoard& io,
                                     CabinetErrorReporter& errors)
    : m_input(input), m_board(board), m_io(io), m_errors(errors) {}

CabinetCreditUnit::~CabinetCreditUnit() = default;

bool CabinetCreditUnit::Open() {
    InputActionMap* map = m_input.CreateActionMap(kHardwareCreditMapName);
    m_open = true;
    if (map != nullptr) {
        if (InputAction* coin = map->FindOrCreateAction(kCoinInAction)) {
            coin->AddBinding(BindingKind::kKey, 0, CabinetKey::kInsert);
        }
    }
    return true;
}

void CabinetCreditUnit::Close() {
    if (m_open) {
        m_input.DestroyActionMap(kHardwareCreditMapName);
        m_open = false;
    }
}

const InputAction& CabinetCreditUnit::CoinAction() const {
    // Looked up by name each time, so a map the input manager already destroyed is never touched.
    const InputActionMap* map = m_open ? m_input.FindActionMap(kHardwareCreditMapName) : nullptr;
    if (map == nullptr || map->GetName() != kHardwareCreditMapName) {
        return InputActionMap::EmptyAction();
    }
    return *map->FindAction(kCoinInAction);
}

void CabinetCreditUnit::Update(float /*deltaSeconds*/) {
    const int32_t state = m_board.GetSystemState();
    if (state != CabinetSystemState::kReady && state != CabinetSystemState::kRunning) {
        return;
    }
    const InputAction& coin = CoinAction();
    const uint16_t coinKey = m_io.GetPackedKeyBits(CabinetKey::kInsert);
    const bool released = coin.IsReleased() != 0 || (coinKey & PackedKeyBit::kReleased) != 0;
    const bool down = coin.IsDown() != 0 || (coinKey & PackedKeyBit::kDown) != 0;

    m_coinsThisFrame = 0;
    if (released) {
        m_holdFrames = 0;
    }
    if (down) {
        ++m_holdFrames;
        if (m_holdFrames > kCoinJamFrames) {
            m_holdFrames = 0;
            m_errors.Report(CabinetError::kCoinJam, 1);
        }
    }
    if (released) {
        ++m_coinsPending;
        ++m_coinsTotal;
        ++m_coinsThisFrame;
        m_holdFrames = 0;
    }
    g_credits += m_coinsPending;
    m_coinsPending = 0;
    if (m_io.IsPressed(CabinetButton::kService)) {
        AddCredit();
    }
}

int32_t CabinetCreditUnit::GetCredits() {
    return g_credits;
}

void CabinetCreditUnit::AddCredit() {
    ++g_credits;
}

void CabinetCreditUnit::RemoveCredit() {
    if (g_credits > 0) {
        --g_credits;
    }
}

void CabinetCreditUnit::ClearCredits() {
    g_credits = 0;
}

void CabinetCreditUnit::TakeCredits(CreditRecord& record) {
    record.count = g_credits;
    record.flags = 0;
    g_credits = 0;
}

void CabinetCreditUnit::RestoreCredits(const CreditRecord& record) {
    if (record.count > 0 && g_credits == 0) {
        g_credits = 1;
    }
}

bool CabinetCreditUnit::IsServiceCombination() const {
    return m_io.IsPressed(CabinetButton::kService) && m_io.IsDown(CabinetButton::kLA);
}

} // namespace Vantor::Velk
