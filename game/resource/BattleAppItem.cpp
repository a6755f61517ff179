#include "game/resource/BattleAppItem.h"

#include "game/battle/ItemEntry.h"

#include <array>

namespace Vantor::Velk {

namespace {

struct AppParameterRow {
    int32_t appId;
    uint32_t a;
    uint32_t b;
    uint32_t c;
    bool preFill; // the entry is first built by the default app entry builder
};

// Searched in this order.
constexpr std::array<AppParameterRow, 26> kAppParameters = {{
    {1, 36, 98, 159, false},  {2, 36, 98, 159, false},   {3, 26, 82, 143, false},   {4, 26, 82, 143, true},
    {5, 26, 82, 143, true},   {6, 26, 82, 143, true},    {7, 26, 82, 143, true},    {9, 36, 98, 234, false},
    {10, 36, 159, 247, false}, {11, 26, 82, 143, true},  {12, 26, 82, 143, true},   {13, 26, 82, 143, true},
    {14, 56, 122, 183, true}, {15, 1, 62, 123, true},    {16, 37, 100, 161, false}, {17, 37, 100, 161, false},
    {18, 26, 82, 143, false}, {20, 37, 100, 235, false}, {48, 98, 159, 189, false}, {49, 36, 163, 249, false},
    {28, 38, 102, 163, false}, {29, 38, 102, 163, false}, {40, 39, 102, 157, false}, {41, 39, 102, 157, false},
    {53, 41, 106, 161, false}, {54, 41, 100, 167, false},
}};

// Apps a player holds at most once.
constexpr std::array<int32_t, 31> kUniqueApps = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16,
                                                 17, 18, 20, 27, 28, 29, 40, 41, 48, 49, 53, 54, 61, 69, 71};

const GameSystemPresence* g_presence = nullptr;

const AppParameterRow* FindRow(int32_t appId) {
    for (const AppParameterRow& row : kAppParameters) {
        if (row.appId == appId) {
            return &row;
        }
    }
    return nullptr;
}

} // namespace

void SetGameSystemPresence(const GameSystemPresence* presence) {
    g_presence = presence;
}

bool MakeAppItemEntry(int32_t appId, ItemEntry* out) {
    if (out == nullptr) {
        return false;
    }
    out->Clear();
    const AppParameterRow* row = FindRow(appId);
    if (row == nullptr) {
        return false;
    }
    out->itemId = static_cast<uint16_t>(appId);
    if (row->preFill) {
        if (g_presence == nullptr || !g_presence->GameSystemExists()) {
            return false;
        }
        MakeDefaultAppEntry(out, appId);
    }
    out->flags = static_cast<uint32_t>(ItemKind::App) | (row->a & kItemParameterMask) << kItemParameterAShift |
                 (row->b & kItemParameterMask) << kItemParameterBShift |
                 (row->c & kItemParameterMask) << kItemParameterCShift;
    return true;
}

bool HasAppParameters(int32_t appId) {
    return FindRow(appId) != nullptr;
}

bool IsRepeatableApp(int32_t appId) {
    for (int32_t id : kUniqueApps) {
        if (id == appId) {
            return false;
        }
    }
    return true;
}

} // namespace Vantor::Velk
