#pragma once
// The first scene of a battle proper: chooses the scene that opens the battle (a collectible
// appearance, the avatar's transformation or the round opening), rolls the battle's revive-chance
// flags, puts every unit into its waiting pose, brings up the plates and the opening announcement,
// decides which team acts first and then hands over to the chosen scene. Main thread only.

#include "game/battle/BattleScene.h"

#include <cstdint>

namespace Vantor::Velk {

class BattleManager;

class BattleSceneStart : public BattleScene {
public:
    // Unit flag set on every occupied slot at the start.
    static constexpr uint32_t kStartedFlag = 0x20000000;
    // Unit flag of a unit that shows its card panel.
    static constexpr uint32_t kPanelFlag = 0x40;

    BattleSceneStart() : BattleScene("BattleSceneStart") {}

    // Requests the opening scene, rolls the revive-chance flags, sets the units' poses and lays them
    // out, locks the strategy input.
    void Start() override;
    // Step 0 brings up the plates and the announcement; 1 plays the announcement out once the HP
    // plates' intros stopped; 2 decides the first acting team once it finished; 3 hands over once the
    // successor is ready.
    void Update() override;
    void OnTerminate(BattleScene* /*successor*/) override {}

    int32_t GetFrameCounter() const { return m_frames; }

    // The revive-chance value of a battle: false in a tournament; one draw in a peer battle (true
    // one time in ten); one draw with a battle-table entry of level 3 or more (two in ten); else false
    // without a draw.
    static bool RollReviveChance();
    // The first acting team from the two teams' HP: team 0 ahead gives team 1, behind gives team 0;
    // equal HP one shared draw, its bit 0 inverted when the side flag is set (1 = team 1).
    static int32_t ChooseFirstActingTeam(int32_t hp0, int32_t hp1, int32_t sideFlag);

private:
    void RequestOpeningScene(BattleManager& manager);
    void SetUpUnits(BattleManager& manager);
    void BringUpPlates(BattleManager& manager);
    void DecideActingTeam(BattleManager& manager);

    int32_t m_frames = 0;
};

} // namespace Vantor::Velk
