#pragma once
// Test support of the flow scenes: a running battle (the ability fixture's session, context and
// manager) with a unit in every slot of both teams' first three slots, and a runner that places a
// scene, updates the battle and writes the name of every scene that became current into a trace.

#include "game/battle/BattleManager.h"
#include "game/battle/BattleTeam.h"
#include "game/battle/ability/AbilityTestSupport.h"

#include <memory>
#include <string>
#include <vector>

namespace Vantor::Velk::TestSupport {

class FlowSceneFixture : public AbilityBattleFixture {
protected:
    void SetUp() override {
        AbilityBattleFixture::SetUp();
        state->settings.battleType = 1; // no system bonuses in the ability fields
        // The flow tests put units in zones by hand. The units' per-frame card-area phases would read
        // the zones back from card positions on a battle layout, which this fixture does not load.
        m_phasesWereOn = BattleUnit::ArePresentationPhasesEnabled();
        BattleUnit::SetPresentationPhasesEnabled(false);
        for (int32_t team = 0; team < 2; ++team) {
            for (int32_t slot = 0; slot < 3; ++slot) {
                AddUnit(team, slot)->stamina.stamina = 100;
            }
        }
    }

    void TearDown() override {
        BattleUnit::SetPresentationPhasesEnabled(m_phasesWereOn);
        AbilityBattleFixture::TearDown();
    }

    // The scene becomes the running scene at once (it starts on the next update).
    template <class Scene> Scene* Place(std::unique_ptr<Scene> scene) {
        Scene* raw = scene.get();
        manager->RequestScene(std::move(scene));
        manager->ApplySceneChange();
        return raw;
    }

    // Updates the battle until the running scene's name is `until` (or the frame limit); each scene
    // that becomes current is traced once. The frames run, or -1 at the limit.
    int32_t RunUntil(const std::string& until, int32_t limit = 5000) {
        for (int32_t frame = 0; frame < limit; ++frame) {
            Trace();
            if (manager->GetTopScene() != nullptr && manager->GetTopScene()->GetName() == until) {
                return frame;
            }
            manager->Update();
        }
        Trace();
        return -1;
    }

    void Trace() {
        const BattleScene* top = manager->GetTopScene();
        if (top != nullptr && top != m_last) {
            m_last = top;
            trace.push_back(top->GetName());
        }
    }

    std::vector<std::string> trace;

private:
    const BattleScene* m_last = nullptr;
    bool m_phasesWereOn = true;
};

} // namespace Vantor::Velk::TestSupport
