#pragma once
// The sale draw of a hero-town shop: a two-stage weighted lottery over the shop's sale rows picks a
// lottery category and a rarity grade, the shop's products of that category and grade are collected,
// and the draw repeats with the grade (or the whole category) ruled out while none of them may be shown
// yet. One object per shop and decision; main thread only.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Vantor::Velk {

class HeroTownShopTable;

// The battle apps a shop can offer; the position of an app is its bit in the battle-app unlock mask
// and in a slot's owned battle-app bits.
constexpr int32_t kHeroTownBattleAppCount = 12;
extern const int32_t kHeroTownBattleApps[kHeroTownBattleAppCount];

class HeroTownSaleDraw {
public:
    static constexpr int32_t kGradeCount = 6;
    // Entries of Draw beyond which an empty showable list no longer retries.
    static constexpr int32_t kRetryLimit = 50;

    // Draws the goods of the shop's sale label from the products. The out list is emptied first; the
    // out category and grade are written when a category and a grade are drawn. At most kRetryLimit
    // entries retry with an exhausted grade; a category without an open grade is excluded and the draw
    // repeats. The out list holds every matching product of the last category and grade.
    void Draw(int32_t shopId, const std::string& saleLabel, const HeroTownShopTable& products,
              std::vector<int32_t>& productIds, int32_t& lotteryCategory, int32_t& grade);
    // False when the grade is exhausted for the category.
    bool IsGradeOpen(int32_t lotteryCategory, int32_t grade) const;

    int32_t GetCallCount() const { return m_callCount; }
    const std::vector<int32_t>& GetExcludedCategories() const { return m_excludedCategories; }

private:
    std::vector<int32_t> m_excludedCategories;
    std::map<int32_t, std::vector<int32_t>> m_exhaustedGrades;
    int32_t m_callCount = 0;
};

// Appends to matching the id of every product row of the lottery category and grade, and to showable
// those of them whose display conditions hold (for a battle app: IsBattleAppOffered).
void CollectSaleProducts(int32_t lotteryCategory, int32_t grade, const HeroTownShopTable& products,
                         std::vector<int32_t>& matching, std::vector<int32_t>& showable);

// Whether the battle app may be offered: unlocked in the play data and not owned by the current slot.
// An app that is not one of the shop's battle apps is not offered (logged).
bool IsBattleAppOffered(int32_t battleAppId);

} // namespace Vantor::Velk
