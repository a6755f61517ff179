#pragma once
// The hinge from the strategy phase into the attack turns: decides the acting team, brings the units
// back to their waiting pose and hands over to the attack order; when neither team has an attack
// entry (outside the team battles) it shows the no-attack notice and hands over to the end of the
// round instead. Main thread only.

#include "game/battle/BattleScene.h"
#include "game/resource/layout/LayoutAnim.h"

#include <cstdint>

namespace Vantor::Velk {

class BattleManager;

class BattleScenePreOrder : public BattleScene {
public:
    static constexpr int32_t kNoticeLayoutFile = 29;
    static constexpr int32_t kNoticeScene = 27;
    static constexpr int32_t kNoOrderPause = 60;
    static constexpr int32_t kNoticeWait = 150;

    BattleScenePreOrder() : BattleScene("BattleScenePreOrder") {}
    ~BattleScenePreOrder() override;

    void Start() override;
    void Update() override;
    void OnTerminate(BattleScene* /*successor*/) override { Finish(); }

    // Lines up a team's unit plates in attack order: the units of its entries (on a side with
    // ordered units only the ordered ones), then the rest of the attack rows, then the back row.
    static void LayOutOrder(BattleManager& manager, int32_t side);

    bool HasNoOrder() const { return m_noOrder != 0; }
    LayoutAnimHandle GetNotice() const { return m_notice; }

private:
    void Finish();

    int32_t m_nextStep = 0;
    int32_t m_noOrder = 0;
    LayoutAnimHandle m_notice = 0;
};

} // namespace Vantor::Velk
