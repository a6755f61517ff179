// The game's own RootEventServices: the process-wide hardware input, game system, session selection
// and named resource registry.

#include "game/spine/event/RootEvent.h"

#include "game/resource/NamedResourceRegistry.h"
#include "game/spine/CabinetErrorReporter.h"
#include "game/spine/CabinetIoBoard.h"
#include "game/spine/CabinetSystemBoard.h"
#include "game/spine/GameSystem.h"
#include "game/spine/HardwareInput.h"
#include "game/spine/event/MenuEventTable.h"
#include "game/spine/event/NextMenuDecisions.h"

namespace Vantor::System::Event {

namespace {

using Vantor::Velk::GameSystem;
using Vantor::Velk::HardwareInput;
using Vantor::Velk::NamedResourceRegistry;

class GameRootEventServices final : public RootEventServices {
public:
    bool IsTestMode() override { return HardwareInput::GetInstance().GetTestModeFlag() == 1; }
    bool GetInterruptFlag() override { return HardwareInput::GetInstance().GetInterruptFlag() == 1; }
    void SetInterruptFlag(bool value) override { HardwareInput::GetInstance().SetInterruptFlag(value ? 1 : 0); }
    bool HasSystemBoard() override { return HardwareInput::GetInstance().GetSystemBoard() != nullptr; }
    int32_t GetSystemState() override {
        const Velk::CabinetSystemBoard* board = HardwareInput::GetInstance().GetSystemBoard();
        return board != nullptr ? board->GetSystemState() : 0;
    }
    void SetSystemState(int32_t state) override {
        if (Velk::CabinetSystemBoard* board = HardwareInput::GetInstance().GetSystemBoard()) {
            board->SetStateValue(state);
        }
    }
    bool HasError() override {
        const Velk::CabinetErrorReporter* reporter = HardwareInput::GetInstance().GetErrorReporter();
        return reporter != nullptr && reporter->HasError();
    }
    bool IsTestButtonDown() override {
        const Velk::CabinetIoBoard* board = HardwareInput::GetInstance().GetIoBoard();
        return board != nullptr && board->IsDown(Velk::CabinetButton::kTest);
    }

    uint32_t SelectMenuAfterBattle() override {
        return static_cast<uint32_t>(Vantor::System::Event::SelectMenuAfterBattle());
    }
    uint32_t SelectMenuAfterBattleReset() override {
        return static_cast<uint32_t>(Vantor::System::Event::SelectMenuAfterBattleReset());
    }

    void BeginNewPlay() override { Vantor::System::Event::BeginNewPlay(); }

    void ReleaseMenuSprites() override {
        NamedResourceRegistry* registry = NamedResourceRegistry::GetInstance();
        if (registry == nullptr) {
            return;
        }
        for (uint32_t slot : {static_cast<uint32_t>(NamedResourceRegistry::kMenuSprites),
                              static_cast<uint32_t>(NamedResourceRegistry::kMenuCommonSprites),
                              static_cast<uint32_t>(NamedResourceRegistry::kCommonWindowSprites)}) {
            registry->Release(registry->FixedId(slot));
            registry->FixedId(slot) = NamedResourceRegistry::kNoPackage;
        }
    }
};

} // namespace

RootEventServices& StandardRootEventServices() {
    static GameRootEventServices services;
    return services;
}

} // namespace Vantor::System::Event
