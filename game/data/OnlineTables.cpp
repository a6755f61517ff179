#include "game/data/OnlineTables.h"

#include "engine/core/InstanceSlot.h"

namespace Vantor::Velk {

namespace {

// The shared form of the two difference and sum look-ups: key and value per row.
template <class Row, class Key, class Value>
int32_t OnlineDifference(const XmlRowTable<Row>* table, int32_t level, int32_t value, Key key, Value amount) {
    if (table == nullptr) {
        return 0;
    }
    for (const std::unique_ptr<Row>& row : table->Rows()) {
        if (key(*row) == level + 1) {
            const int32_t next = amount(*row);
            return next < 0 ? 0 : next - value;
        }
    }
    return 0;
}

template <class Row, class Key, class Value>
int32_t OnlineSum(const XmlRowTable<Row>* table, int32_t level, Key key, Value amount) {
    if (table == nullptr || level <= 1) {
        return 0;
    }
    int64_t sum = 0;
    for (const std::unique_ptr<Row>& row : table->Rows()) {
        sum += amount(*row);
        if (key(*row) == level - 1) {
            break;
        }
    }
    return static_cast<int32_t>(sum);
}

const OnlinePointRow* FindOnlinePointRow(const OnlinePointTable* table, int32_t typeId, int32_t pointId) {
    if (table == nullptr) {
        return nullptr;
    }
    for (const std::unique_ptr<OnlinePointRow>& row : table->Rows()) {
        if (row->typeId == typeId && row->pointId == pointId) {
            return row.get();
        }
    }
    return nullptr;
}

int32_t OnlinePointsOf(const OnlinePointRow* row, bool won) {
    return row == nullptr ? 0 : (won ? row->win : row->lose);
}

} // namespace

void OnlineBattleRankTable::ReadRow(const XmlNode& node, OnlineBattleRankRow& row) {
    ReadAttrInt(node, "id", row.id, -1);
    ReadAttrInt(node, "battle_rank", row.battleRank, -1);
    ReadAttrInt(node, "battle_exp", row.battleExp, -1);
}

void OnlineHeroGradeTable::ReadRow(const XmlNode& node, OnlineHeroGradeRow& row) {
    ReadAttrInt(node, "id", row.id, -1);
    ReadAttrInt(node, "hero_grade", row.heroGrade, -1);
    ReadAttrInt(node, "hero_power", row.heroPower, -1);
    ReadAttrString(node, "reward_label", row.rewardLabel, "");
}

void OnlinePointTable::ReadRow(const XmlNode& node, OnlinePointRow& row) {
    ReadAttrInt(node, "id", row.id, -1);
    ReadAttrInt(node, "type_id", row.typeId, -1);
    ReadAttrInt(node, "point_id", row.pointId, -1);
    ReadAttrInt(node, "win", row.win, -1);
    ReadAttrInt(node, "lose", row.lose, -1);
}

void OnlineLimitedCardListTable::GetCards(const std::string& label, std::vector<int32_t>& cards) const {
    cards.clear();
    if (const std::vector<int32_t>* group = FindGroup(label)) {
        cards = *group;
    }
}

void OnlineLimitedCardListTable::ReadRow(const XmlNode& node, int32_t& cardId) {
    ReadAttrInt(node, "card_id", cardId, -1);
}

OnlineTables::OnlineTables() {
    InstanceSlot<OnlineTables>::SetInstance(this);
}

OnlineTables::~OnlineTables() {
    m_battleRank.table.reset();
    m_heroGrade.table.reset();
    m_point.table.reset();
    m_limitedCards.table.reset();
    InstanceSlot<OnlineTables>::ClearInstance(this);
}

OnlineTables* OnlineTables::GetInstance() {
    return InstanceSlot<OnlineTables>::GetInstance();
}

void OnlineTables::AcquireBattleRank() {
    m_battleRank.Acquire(kOnlineBattleRankTablePath);
}

void OnlineTables::AcquireHeroGrade() {
    m_heroGrade.Acquire(kOnlineHeroGradeTablePath);
}

void OnlineTables::AcquirePoint() {
    m_point.Acquire(kOnlinePointTablePath);
}

void OnlineTables::AcquireLimitedCardList() {
    m_limitedCards.Acquire(kOnlineLimitedCardListTablePath);
}

void OnlineTables::Release(Slot slot) {
    switch (slot) {
    case Slot::BattleRank:
        m_battleRank.Release();
        break;
    case Slot::HeroGrade:
        m_heroGrade.Release();
        break;
    case Slot::Point:
        m_point.Release();
        break;
    case Slot::LimitedCardList:
        m_limitedCards.Release();
        break;
    }
}

int32_t OnlineTables::GetCount(Slot slot) const {
    switch (slot) {
    case Slot::BattleRank:
        return m_battleRank.count;
    case Slot::HeroGrade:
        return m_heroGrade.count;
    case Slot::Point:
        return m_point.count;
    case Slot::LimitedCardList:
        return m_limitedCards.count;
    }
    return 0;
}

const OnlineBattleRankTable* OnlineTables::GetBattleRankTable() {
    return OnlineTables::GetInstance() != nullptr ? OnlineTables::GetInstance()->m_battleRank.Get() : nullptr;
}

const OnlineHeroGradeTable* OnlineTables::GetHeroGradeTable() {
    return OnlineTables::GetInstance() != nullptr ? OnlineTables::GetInstance()->m_heroGrade.Get() : nullptr;
}

const OnlinePointTable* OnlineTables::GetPointTable() {
    return OnlineTables::GetInstance() != nullptr ? OnlineTables::GetInstance()->m_point.Get() : nullptr;
}

const OnlineLimitedCardListTable* OnlineTables::GetLimitedCardListTable() {
    return OnlineTables::GetInstance() != nullptr ? OnlineTables::GetInstance()->m_limitedCards.Get() : nullptr;
}

int32_t GetBattleRankExpDifference(const OnlineBattleRankTable* table, int32_t rank, int32_t value) {
    return OnlineDifference(
        table, rank, value, [](const OnlineBattleRankRow& row) { return row.battleRank; },
        [](const OnlineBattleRankRow& row) { return row.battleExp; });
}

int32_t GetBattleRankExpSum(const OnlineBattleRankTable* table, int32_t rank) {
    return OnlineSum(
        table, rank, [](const OnlineBattleRankRow& row) { return row.battleRank; },
        [](const OnlineBattleRankRow& row) { return row.battleExp; });
}

int32_t GetHeroGradePowerDifference(const OnlineHeroGradeTable* table, int32_t grade, int32_t value) {
    return OnlineDifference(
        table, grade, value, [](const OnlineHeroGradeRow& row) { return row.heroGrade; },
        [](const OnlineHeroGradeRow& row) { return row.heroPower; });
}

int32_t GetHeroGradePowerSum(const OnlineHeroGradeTable* table, int32_t grade) {
    return OnlineSum(
        table, grade, [](const OnlineHeroGradeRow& row) { return row.heroGrade; },
        [](const OnlineHeroGradeRow& row) { return row.heroPower; });
}

std::string GetHeroGradeRewardLabel(const OnlineHeroGradeTable* table, int32_t grade) {
    if (table != nullptr) {
        for (const std::unique_ptr<OnlineHeroGradeRow>& row : table->Rows()) {
            if (row->heroGrade == grade) {
                return row->rewardLabel;
            }
        }
    }
    return std::string();
}

bool GetOnlinePoints(const OnlinePointTable* table, int32_t type, bool won, int32_t& first, int32_t& second) {
    first = 0;
    second = 0;
    switch (type) {
    case 1:
        first = OnlinePointsOf(FindOnlinePointRow(table, 1, 1), won);
        return true;
    case 2:
        first = OnlinePointsOf(FindOnlinePointRow(table, 2, 1), won);
        second = OnlinePointsOf(FindOnlinePointRow(table, 2, 2), won);
        return true;
    case 3:
    case 4:
    case 6:
        first = OnlinePointsOf(FindOnlinePointRow(table, 3, 1), won);
        return true;
    default:
        return false;
    }
}

} // namespace Vantor::Velk
