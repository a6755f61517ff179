#pragma once
// Card-change abilities: a unit is replaced by another card mid-battle (a fusion, a summoned partner,
// a form chosen by chance or by the battle's state) with a demo. The class decides whether the change
// may happen, which card comes in and which demo and plate text are used; the card-change cinematic
// calls its operations in its own order. OnExecute does nothing. Main thread only.

#include "game/battle/ability/CardAbility.h"

#include <array>
#include <optional>
#include <string>

namespace Vantor::Velk {

class CardAbilityCardChange : public CardAbility {
public:
    static constexpr int32_t kKind = 8;
    static constexpr int32_t kValueCard = 10101;
    static constexpr int32_t kPlainCard = 11543;
    static constexpr int32_t kDefaultDemoCategory = 0;
    static constexpr int32_t kNamedDemoCategory = 36;
    static constexpr int32_t kDemoSlot = 7;

    // Null demo names stay unset until the demo steps fill them.
    CardAbilityCardChange(BattleUnit* owner, const CardData::AbilityRecord* record, int32_t roundLimit,
                          const char* demoName, const char* secondDemoName, int32_t changeValue, int32_t variantFlag,
                          int32_t mode);

    // The team test, the change lock, the round, the unit group (mode 5), the held change.
    int32_t CheckCondition() override;
    // Code 19 while the owner's team acts; mode 6 draws the coin and recomputes the target first.
    int32_t IsTiming(int32_t code) override;
    int32_t OnExecute() override { return 0; }

    virtual void ChangeHookA() {}
    virtual int32_t GetVariantFlag() { return variantFlag; }
    virtual int32_t HasChangeValue() { return hasValue; }
    // 1.5 times in mode 7 while the other team has at least half its hit points.
    virtual int32_t GetChangeValue();
    virtual int32_t GetExtra() { return extra; }
    // Starts loading the incoming card on the changing unit (slot 0 in mode 5, else the owner).
    virtual void StartChange();
    virtual void PlayChangeDemo();
    virtual void ChangeHookB() {}
    virtual void ChangeHookC() {}
    // Answers the plate variant chosen when the variant flag is set, else 0.
    virtual int32_t PlayEntryDemo();
    virtual void SelectPlateVariant(int32_t number) { SelectVariantRecord(number, 0); }
    virtual int32_t ChoosePlateText();
    virtual int32_t GetMode() { return mode; }
    virtual int32_t IsMode2();
    virtual int32_t IsMode3();
    virtual int32_t IsMode5() { return mode == 5 ? 1 : 0; }
    virtual int32_t IsMode6() { return mode == 6 ? 1 : 0; }
    virtual int32_t IsMode7();
    virtual int32_t IsMode8() { return mode == 8 ? 1 : 0; }
    virtual int32_t IsMode4();
    // The condition of modes 2, 3, 4 and 7; false for the others.
    virtual int32_t IsModeConditionMet();
    // Bit 0 of the next shared battle random draw.
    virtual void DrawCoin();
    virtual void ChangeHookD() {}
    virtual void ChangeHookE() {}
    virtual void ChangeHookF() {}

    // Target, second and further card ids from the owner's card, with the coin of mode 6.
    void ComputeTargetCard();

    int32_t roundLimit = 0;
    int32_t valueA = 0;
    float factor = 1.0f;
    int32_t valueB = 0;
    int32_t variantFlag = 0;
    int32_t hasValue = 0;
    int32_t changeValue = 0;
    int32_t extra = 0;
    int32_t targetCardId = -1;
    int32_t secondCardId = -1;
    std::array<int32_t, 3> moreCardIds{-1, -1, -1};
    int32_t coin = 0;
    std::optional<std::string> demoName;
    std::optional<std::string> secondDemoName;
    int32_t mode = 1;
    int32_t energyThreshold = 0;
    int32_t skipTeamTest = 0;
    std::array<uint8_t, 16> reserved{};
    int32_t valueC = 9;

private:
    int32_t OwnEnergy();
    bool PackageHasDemo(int32_t category, const std::string& name);
    void PlayDemo(int32_t category, const std::string& name);
    void ResetDemoControl();
};

} // namespace Vantor::Velk
