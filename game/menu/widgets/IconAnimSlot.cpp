#include "game/menu/widgets/IconAnimSlot.h"

#include "game/resource/layout/LayoutAnimSlot.h"

#include <algorithm>
#include <array>

namespace Vantor::Velk::Menu {

std::unique_ptr<IconAnimSlot> IconAnimSlot::Create() {
    return std::make_unique<IconAnimSlot>();
}

IconAnimSlot::IconAnimSlot() : slot(std::make_unique<LayoutAnimSlot>()) {}

IconAnimSlot::~IconAnimSlot() = default;

int32_t IconAnimSlot::SceneOfKind(int32_t kind) {
    static constexpr std::array<int32_t, 12> kScenes = {0, 0, 1, 3, 2, 4, 5, 6, 7, 8, 9, 10};
    return kind >= 1 && kind <= 11 ? kScenes[static_cast<size_t>(kind)] : 0;
}

void IconAnimSlot::SetIcon(int32_t newKind, int32_t newPlayer) {
    kind = newKind;
    player = newPlayer;
    if (newKind == 0) {
        PlayOut();
        return;
    }
    slot->Create(newPlayer, kSheet, kLayoutFile, SceneOfKind(newKind), true);
    slot->Stop();
    slot->SetVisible(true);
}

void IconAnimSlot::Play() {
    if (slot->handle != 0) {
        slot->PlayFrom(0.0f);
    }
}

void IconAnimSlot::PlayOut() {
    if (slot->handle != 0) {
        slot->Play(std::min(slot->GetFrame(), kEntryEndFrame), 0.0f, false, false);
    }
}

bool IconAnimSlot::IsAnimating() const {
    if (slot->handle == 0) {
        return false;
    }
    const float frame = slot->GetFrame();
    if (frame > 0.0f) {
        return frame <= kEntryEndFrame;
    }
    return !slot->IsFinished();
}

bool IconAnimSlot::IsPlaying() const {
    return slot->handle != 0 && slot->GetFrame() > 0.0f && !slot->IsFinished();
}

} // namespace Vantor::Velk::Menu
