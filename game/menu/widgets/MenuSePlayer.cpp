#include "game/menu/widgets/MenuSePlayer.h"

#include "game/resource/SoundManager.h"

namespace Vantor::Velk::Menu {

MenuSePlayer& MenuSePlayer::Instance() {
    static MenuSePlayer instance;
    return instance;
}

int32_t MenuSePlayer::PlayOnce(int32_t key, int32_t cue, int32_t mode) {
    if (IsRecorded(key)) {
        return -1;
    }
    int32_t slot = -1;
    if (SoundManager* sound = SoundManager::GetInstance()) {
        slot = sound->Play(-1, kSheet, cue, mode);
    }
    m_record[key] = slot;
    return slot;
}

int32_t MenuSePlayer::PlayDecide() {
    return PlayOnce(kMenuSeDecide, 1, 0);
}

int32_t MenuSePlayer::PlayRefuse() {
    return PlayOnce(kMenuSeRefuse, 2, 0);
}

int32_t MenuSePlayer::PlayCancel() {
    return PlayOnce(kMenuSeCancel, 3, 0);
}

int32_t MenuSePlayer::PlayPage() {
    return PlayOnce(kMenuSePage, 40, 0);
}

int32_t MenuSePlayer::PlayCursor() {
    return PlayOnce(kMenuSeCursor, 0, 1);
}

int32_t MenuSePlayer::Play(int32_t key) {
    switch (key) {
    case kMenuSeDecide:
        return PlayDecide();
    case kMenuSeRefuse:
        return PlayRefuse();
    case kMenuSeCancel:
        return PlayCancel();
    case kMenuSePage:
        return PlayPage();
    case kMenuSeCursor:
        return PlayCursor();
    default:
        return PlayOnce(key, key, 0);
    }
}

} // namespace Vantor::Velk::Menu
