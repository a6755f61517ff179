#pragma once
// The online stadium's master tables (battle ranks, hero grades, points per battle, limited card lists)
// behind a holder whose slots the stadium's parts acquire, read and release within one operation; and
// the look-ups those parts make over the tables. One holder at a time, made by the game data manager.
// Main thread only.

#include "game/data/CountedTableSlot.h"
#include "game/data/XmlDataTable.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Vantor::Velk {

constexpr const char* kOnlineBattleRankTablePath = "resource/mox7/online/data/OnlineBattleRankTable.xml";
constexpr const char* kOnlineHeroGradeTablePath = "resource/mox7/online/data/OnlineHeroGradeTable.xml";
constexpr const char* kOnlinePointTablePath = "resource/mox7/online/data/OnlinePointTable.xml";
constexpr const char* kOnlineLimitedCardListTablePath = "resource/mox7/online/data/OnlineLimitedCardListTable.xml";

struct OnlineBattleRankRow {
    int32_t id = -1;
    int32_t battleRank = -1;
    int32_t battleExp = -1; // experience value of the rank
};

class OnlineBattleRankTable : public XmlRowTable<OnlineBattleRankRow> {
protected:
    std::string RootName() const override { return "OnlineBattleRankTable"; }
    void ReadRow(const XmlNode& node, OnlineBattleRankRow& row) override;
};

struct OnlineHeroGradeRow {
    int32_t id = -1;
    int32_t heroGrade = -1;
    int32_t heroPower = -1;  // power value of the grade
    std::string rewardLabel; // group of the online reward table
};

class OnlineHeroGradeTable : public XmlRowTable<OnlineHeroGradeRow> {
protected:
    std::string RootName() const override { return "OnlineHeroGradeTable"; }
    void ReadRow(const XmlNode& node, OnlineHeroGradeRow& row) override;
};

struct OnlinePointRow {
    int32_t id = -1;
    int32_t typeId = -1;
    int32_t pointId = -1;
    int32_t win = -1;  // points after a win
    int32_t lose = -1; // points after a loss
};

class OnlinePointTable : public XmlRowTable<OnlinePointRow> {
protected:
    std::string RootName() const override { return "OnlinePointTable"; }
    void ReadRow(const XmlNode& node, OnlinePointRow& row) override;
};

// Card ids grouped by "label", from the empty label.
class OnlineLimitedCardListTable : public XmlLabelTable<int32_t> {
public:
    OnlineLimitedCardListTable() : XmlLabelTable<int32_t>("") {}

    // Empties cards, then adds the card ids of the label's group in file order.
    void GetCards(const std::string& label, std::vector<int32_t>& cards) const;

protected:
    std::string RootName() const override { return "OnlineLimitedCardListTable"; }
    void ReadRow(const XmlNode& node, int32_t& cardId) override;
};

class OnlineTables {
public:
    OnlineTables();
    // Destroys every table still loaded (no release step) and clears the process-wide holder.
    ~OnlineTables();
    OnlineTables(const OnlineTables&) = delete;
    OnlineTables& operator=(const OnlineTables&) = delete;

    static OnlineTables* GetInstance();

    // One more user of a slot; the first loads the table.
    void AcquireBattleRank();
    void AcquireHeroGrade();
    void AcquirePoint();
    void AcquireLimitedCardList();

    // Slots, in holder order.
    enum class Slot : int32_t { BattleRank = 0, HeroGrade = 1, Point = 2, LimitedCardList = 3 };
    // Drops one user of a slot, the release each user makes after reading: below 2 users the table is
    // destroyed.
    void Release(Slot slot);
    int32_t GetCount(Slot slot) const;

    // The held tables, or null.
    static const OnlineBattleRankTable* GetBattleRankTable();
    static const OnlineHeroGradeTable* GetHeroGradeTable();
    static const OnlinePointTable* GetPointTable();
    static const OnlineLimitedCardListTable* GetLimitedCardListTable();

private:
    CountedTableSlot<OnlineBattleRankTable> m_battleRank;
    CountedTableSlot<OnlineHeroGradeTable> m_heroGrade;
    CountedTableSlot<OnlinePointTable> m_point;
    CountedTableSlot<OnlineLimitedCardListTable> m_limitedCards;
};

// The look-ups of the online stadium. A null table finds no row.
// Rank difference: "battle_exp" of the first row of rank + 1 minus value; 0 without such a row or when
// that "battle_exp" is below 0.
int32_t GetBattleRankExpDifference(const OnlineBattleRankTable* table, int32_t rank, int32_t value);
// Rank sum: 0 for rank 1 or less; else the sum of "battle_exp" over the rows up to and including the
// first of rank - 1 (all rows when there is none).
int32_t GetBattleRankExpSum(const OnlineBattleRankTable* table, int32_t rank);
// The same over "hero_grade" and "hero_power".
int32_t GetHeroGradePowerDifference(const OnlineHeroGradeTable* table, int32_t grade, int32_t value);
int32_t GetHeroGradePowerSum(const OnlineHeroGradeTable* table, int32_t grade);
// The reward group label of the grade's row, or "".
std::string GetHeroGradeRewardLabel(const OnlineHeroGradeTable* table, int32_t grade);
// Points of a battle type code 1..6 and outcome: type 1 row (1, 1); type 2 rows (2, 1) and (2, 2) for
// the first and second value; types 3, 4 and 6 row (3, 1); other types no row. The "win" or "lose"
// column; 0 for a missing row; the second value is 0 except for type 2. False when the type uses no row.
bool GetOnlinePoints(const OnlinePointTable* table, int32_t type, bool won, int32_t& first, int32_t& second);

} // namespace Vantor::Velk
