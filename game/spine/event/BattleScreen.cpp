#include "game/spine/event/BattleScreen.h"

#include "game/resource/NamedResourceRegistry.h"
#include "game/resource/SoundManager.h"

namespace Vantor::System::Event {

namespace {

using Vantor::Velk::NamedResourceRegistry;
using Vantor::Velk::SoundManager;

constexpr const char* kBattleMainName = "EventBattleMain";
constexpr int32_t kMenuVoiceSheet = 5;
constexpr int32_t kBgmSheet = 0;
constexpr int32_t kMenuSeSheet = 4;
constexpr const char* kBattleBgmPath = "resource/sound/CueSheet_BGM";
constexpr const char* kMenuSePath = "resource/sound/menu/CueSheet_BBMENUSE";

// The game's own registry and sound manager.
class GameBattleScreenSound : public BattleScreenSound {
public:
    void ReleaseMenuSprites() override {
        NamedResourceRegistry* registry = NamedResourceRegistry::GetInstance();
        if (registry == nullptr) {
            return;
        }
        for (uint32_t slot : {NamedResourceRegistry::kMenuSprites, NamedResourceRegistry::kMenuCommonSprites}) {
            registry->Release(registry->FixedId(slot));
            registry->FixedId(slot) = -1;
        }
    }
    void ReleaseCueSheet(int32_t slot) override {
        if (SoundManager* sound = SoundManager::GetInstance()) {
            sound->ReleaseCueSheet(slot);
        }
    }
    void LoadCueSheet(int32_t slot, const char* path) override {
        if (SoundManager* sound = SoundManager::GetInstance()) {
            sound->LoadCueSheet(slot, path);
        }
    }
};

BattleScreenSound& GameSound() {
    static GameBattleScreenSound sound;
    return sound;
}

} // namespace

EventBattleScreen::EventBattleScreen(BattleScreenSound* sound) : ScreenEvent("EventBattleScreen"), m_sound(sound) {}

EventBattleScreen::~EventBattleScreen() = default;

void EventBattleScreen::Activate() {
    if (!GetChild(currentIndex)) {
        return;
    }
    BattleScreenSound& sound = m_sound != nullptr ? *m_sound : GameSound();
    sound.ReleaseMenuSprites();
    sound.ReleaseCueSheet(kMenuVoiceSheet);
    sound.ReleaseCueSheet(kBgmSheet);
    sound.LoadCueSheet(kBgmSheet, kBattleBgmPath);
    sound.LoadCueSheet(kMenuSeSheet, kMenuSePath);
    ActivateCurrent();
}

void EventBattleScreen::OnNotify(int32_t code) {
    if (!AcceptNotify(code, static_cast<int32_t>(BattleCode::LeaveDone), static_cast<int32_t>(BattleCode::Restart),
                      static_cast<int32_t>(BattleCode::NewPlay))) {
        return;
    }
    switch (static_cast<BattleCode>(code)) {
    case BattleCode::Restart:
        ChangeChild(kBattleMainName);
        break;
    case BattleCode::AfterBattle:
        ExitWith(static_cast<int32_t>(BattleExitRequest::AfterBattleMenu));
        break;
    case BattleCode::Stadium:
        ExitWith(static_cast<int32_t>(BattleExitRequest::Stadium));
        break;
    case BattleCode::NewPlay:
        ExitWith(static_cast<int32_t>(BattleExitRequest::NewPlay));
        break;
    case BattleCode::LeaveDone:
        break;
    }
}

} // namespace Vantor::System::Event
