#include "game/battle/BattleLayout.h"

#include "engine/core/Log.h"
#include "game/resource/GameData.h"

#include <charconv>
#include <string>

namespace Vantor::Velk {

namespace {

bool LayoutParseThreshold(const std::string& text, float* out) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    const std::from_chars_result result = std::from_chars(begin, end, *out);
    return result.ec == std::errc() && result.ptr == end;
}

} // namespace

BattleLayout::BattleLayout() {
    LoadThresholds();
}

CardPanelEntry* BattleLayout::GetPanelEntry(int32_t slot) {
    if (slot < 0 || slot >= kPanelEntries) {
        LogPrint("battle", "BattleLayout: card panel slot %d refused", slot);
        return nullptr;
    }
    return &panel[static_cast<size_t>(slot)];
}

const CardPanelEntry* BattleLayout::GetPanelEntry(int32_t slot) const {
    return const_cast<BattleLayout*>(this)->GetPanelEntry(slot);
}

int32_t BattleLayout::ZoneOfY(float y) const {
    for (int32_t k = 0; k < kZoneThresholds; ++k) {
        if (y <= zoneThresholds[static_cast<size_t>(k)]) {
            return 3 - k;
        }
    }
    return 0;
}

bool BattleLayout::LoadThresholds() {
    std::array<float, kZoneThresholds> read{};
    const GameDataFile& data = GameData::Get();
    for (int32_t k = 0; k < kZoneThresholds; ++k) {
        const std::string key = "ZoneThreshold." + std::to_string(k + 1);
        const std::string* text = data.Find(kSection, key);
        if (text == nullptr || !LayoutParseThreshold(*text, &read[static_cast<size_t>(k)])) {
            LogPrint("battle", "BattleLayout: zone threshold %s missing or not a number", key.c_str());
            return false;
        }
        if (k > 0 && read[static_cast<size_t>(k)] <= read[static_cast<size_t>(k - 1)]) {
            LogPrint("battle", "BattleLayout: zone thresholds out of order");
            return false;
        }
    }
    zoneThresholds = read;
    return true;
}

} // namespace Vantor::Velk
