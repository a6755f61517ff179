#pragma once
// The round's instruction panels before the main phase: an opening panel chosen from the round and
// the battle's kind, then situation panels (a unit with a panel on the field, low hit points), each
// at most once per scene, each with the button prompt and an announcer voice; finally the switch to
// the main phase, requested when the scene starts. Main thread only.

#include "game/battle/BattleScene.h"
#include "game/resource/layout/LayoutAnim.h"

#include <array>
#include <cstdint>

namespace Vantor::Velk {

class BattleManager;

class BattleSceneTutorial : public BattleScene {
public:
    // Panel kinds.
    static constexpr int32_t kNoPanel = 0;
    static constexpr int32_t kRoundOnePanel = 1;
    static constexpr int32_t kRoundTwoPanel = 2;
    static constexpr int32_t kOpponentUnitPanel = 3;
    static constexpr int32_t kAbilityPanel = 4;
    static constexpr int32_t kLiveRoundOnePanel = 7;
    static constexpr int32_t kLowHpPanel = 8;
    static constexpr int32_t kUnitPanel = 9;
    static constexpr int32_t kSpecialPanel = 10;
    static constexpr int32_t kSpecialSecondPanel = 11;
    // Steps.
    static constexpr int32_t kStepPromptIn = 0;
    static constexpr int32_t kStepOpening = 1;
    static constexpr int32_t kStepSituation = 8;
    static constexpr int32_t kStepCheck = 9;
    static constexpr int32_t kStepHandOver = 10;

    BattleSceneTutorial() : BattleScene("BattleSceneTutorial") {}
    ~BattleSceneTutorial() override;

    void Start() override;
    void Update() override;
    void OnTerminate(BattleScene* /*successor*/) override {}

    int32_t GetPanelKind() const { return m_panelKind; }
    int32_t GetPanelWait() const { return m_wait; }
    LayoutAnimHandle GetPanel() const { return m_panel; }

private:
    // Shows the first situation panel that applies; false when none does.
    bool CheckSituation(BattleManager& manager);
    void ShowPanel(int32_t sheet, int32_t file, int32_t scene);
    void ShowSituation(BattleManager& manager, int32_t wait, int32_t kind);
    // Step 1 and 8: counts the panel down; true when it ends by decide or by time.
    bool RunPanel(BattleManager& manager, bool endBelowOne);

    LayoutAnimHandle m_panel = 0;
    int32_t m_wait = 0;
    int32_t m_panelKind = kNoPanel;
    int32_t m_specialSheet = -1;
    int32_t m_battleKind = -1;
    // Unit, low-HP, opponent-unit and ability panels shown.
    std::array<int32_t, 4> m_shown{};
};

} // namespace Vantor::Velk
