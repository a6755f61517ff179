#include "game/data/PlayDataFront.h"

#include "game/menu/login/AvatarSlots.h"

namespace Vantor::Velk {

namespace {

PlayDataFront* g_playDataFront = nullptr;

constexpr uint64_t kFramesPerHour = 216000;
constexpr uint64_t kHourDisplayLimit = 216000000;
constexpr uint64_t kSecondsBeforeLimitMinutes = 3596400;
constexpr int32_t kMaxShownHours = 999;

} // namespace

uint32_t PlayTimeMinutes(uint64_t counter) {
    const uint64_t seconds = counter / 60;
    if (counter < kHourDisplayLimit) {
        return static_cast<uint32_t>((seconds % 3600) / 60);
    }
    return static_cast<uint32_t>((seconds - kSecondsBeforeLimitMinutes) / 60);
}

PlayDataFront::PlayDataFront() {
    g_playDataFront = this;
}

PlayDataFront::~PlayDataFront() {
    if (g_playDataFront == this) {
        g_playDataFront = nullptr;
    }
}

PlayDataFront* PlayDataFront::GetInstance() {
    return g_playDataFront;
}

int32_t PlayDataFront::CurrentSlot() {
    const AvatarSlots* slots = AvatarSlots::GetInstance();
    if (slots == nullptr || slots->currentSlot >= slots->slotCount || slots->currentSlot >= kSlotCount) {
        return 0;
    }
    return slots->currentSlot;
}

uint64_t PlayDataFront::GetPlayTime(int32_t slot) const {
    return slot >= 0 && slot < kSlotCount ? m_playTimes[static_cast<size_t>(slot)] : 0;
}

void PlayDataFront::SetPlayTime(int32_t slot, uint64_t frames) {
    if (slot >= 0 && slot < kSlotCount) {
        m_playTimes[static_cast<size_t>(slot)] = frames;
    }
}

void PlayDataFront::CountFrame() {
    uint64_t& counter = m_playTimes[static_cast<size_t>(CurrentSlot())];
    if (counter < kPlayTimeLimit) {
        ++counter;
    }
}

void PlayDataFront::ExpireActiveBattleItems() {
    for (auto item = activeBattleItems.begin(); item != activeBattleItems.end();) {
        ActiveBattleItem& entry = item->second;
        if (entry.remainingBattles == 0 || --entry.remainingBattles == 0) {
            item = activeBattleItems.erase(item);
        } else {
            ++item;
        }
    }
}

void PlayDataFront::FormatPlayTime(std::string* out) const {
    const uint64_t counter = GetPlayTime(CurrentSlot());
    const uint64_t hours = counter >= kHourDisplayLimit ? kMaxShownHours : counter / kFramesPerHour;
    const uint32_t minutes = PlayTimeMinutes(counter);
    *out = std::to_string(hours) + ":" + (minutes < 10 ? "0" : "") + std::to_string(minutes);
}

} // namespace Vantor::Velk
