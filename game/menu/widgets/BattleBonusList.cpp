#include "game/menu/widgets/BattleBonusList.h"

#include <cmath>
#include <initializer_list>

namespace Vantor::Velk::Menu {

namespace {

struct KindValue {
    std::initializer_list<int32_t> kinds;
    float value;
};

const KindValue kBonusValues[] = {
    {{1, 5}, 500.0f},
    {{3, 36}, 1000.0f},
    {{4}, 700.0f},
    {{6, 46, 47}, 400.0f},
    {{7}, 300.0f},
    {{8}, 200.0f},
    {{9, 20, 26, 31, 63, 68}, 100.0f},
    {{10, 30}, 50.0f},
    {{11}, 25.0f},
    {{12, 17, 41, 45}, 10.0f},
    {{16, 35}, 5.0f},
    {{18, 28, 29}, 15.0f},
    {{19}, 20.0f},
    {{21}, 90.0f},
    {{22, 67}, 80.0f},
    {{23}, 70.0f},
    {{24}, 60.0f},
    {{25}, 1.2f},
    {{34, 50}, 777.0f},
    {{37, 40, 44}, 1.5f},
    {{38, 42}, 999.0f},
    {{39, 43}, 2.0f},
    {{48}, 3100.0f},
    {{51}, 318.0f},
    {{52, 53, 54, 56, 57, 58, 59, 60, 61, 62}, 30.0f},
    {{64, 66, 69, 70}, 120.0f},
};

const KindValue kMultiplierValues[] = {
    {{1}, 3.0f},  {{2, 3, 4}, 2.0f}, {{5, 6, 7, 11, 17}, 1.5f}, {{8, 9, 12}, 1.2f}, {{10, 14}, 1.3f},
    {{13}, 1.1f}, {{15}, 1.0f},
};

template <size_t N> float Lookup(const KindValue (&table)[N], int32_t kind, float current) {
    for (const KindValue& entry : table) {
        for (int32_t listed : entry.kinds) {
            if (listed == kind) {
                return entry.value;
            }
        }
    }
    return current;
}

// Sets an existing entry of the kind or appends one; nothing when full.
template <size_t N> BattleBonusEntry* Upsert(std::array<BattleBonusEntry, N>& entries, uint8_t& count, int32_t kind) {
    for (size_t index = 0; index < count; ++index) {
        if (entries[index].kind == kind) {
            return &entries[index];
        }
    }
    if (count >= N) {
        return nullptr;
    }
    BattleBonusEntry& entry = entries[count++];
    entry.kind = kind;
    return &entry;
}

} // namespace

void BattleBonusList::Reset() {
    m_bonuses.fill({});
    m_multipliers.fill({});
    m_flags.fill({});
    m_bonusCount = 0;
    m_multiplierCount = 0;
    m_flagCount = 0;
    extra.fill(0);
}

void BattleBonusList::AddBonus(int32_t kind) {
    if (kind == 0) {
        return;
    }
    if (BattleBonusEntry* entry = Upsert(m_bonuses, m_bonusCount, kind)) {
        entry->value = BonusValue(kind, entry->value);
    }
}

void BattleBonusList::AddMultiplier(int32_t kind) {
    if (kind == 0) {
        return;
    }
    if (BattleBonusEntry* entry = Upsert(m_multipliers, m_multiplierCount, kind)) {
        entry->value = MultiplierValue(kind, entry->value);
    }
}

float BattleBonusList::AddFraction(float amount) {
    if (!(amount > 0.0f)) {
        return 0.0f;
    }
    for (size_t index = 0; index < m_multiplierCount; ++index) {
        BattleBonusEntry& entry = m_multipliers[index];
        if (entry.kind != kFractionKind) {
            continue;
        }
        if (entry.value < 1.0f) {
            entry.value += amount;
            return 0.0f;
        }
        const float whole = std::trunc(amount);
        entry.value += amount - whole;
        return whole;
    }
    if (m_multiplierCount < kMultiplierCapacity) {
        m_multipliers[m_multiplierCount++] = {kFractionKind, amount};
    }
    return 0.0f;
}

void BattleBonusList::ListBonuses(std::vector<const BattleBonusEntry*>& out) const {
    out.clear();
    for (size_t index = 0; index < m_bonusCount; ++index) {
        out.push_back(&m_bonuses[index]);
    }
}

void BattleBonusList::ListMultipliers(std::vector<const BattleBonusEntry*>& out) const {
    for (size_t index = 0; index < m_multiplierCount; ++index) {
        out.push_back(&m_multipliers[index]);
    }
}

void BattleBonusList::ListFlags(std::vector<const BattleBonusFlag*>& out) const {
    for (size_t index = 0; index < m_flagCount; ++index) {
        out.push_back(&m_flags[index]);
    }
}

float BattleBonusList::BonusValue(int32_t kind, float current) {
    return Lookup(kBonusValues, kind, current);
}

float BattleBonusList::MultiplierValue(int32_t kind, float current) {
    return Lookup(kMultiplierValues, kind, current);
}

} // namespace Vantor::Velk::Menu
