#pragma once

#include "game/battle/scene/BattleSceneHandOver.h"
#include "game/battle/scene/BattleSceneJudgement.h"

#include <cstdint>

namespace Vantor::Velk {

// The flow scene "BattleSceneReviveChance" as far as the battle road needs it: it keeps its two
// arguments (the kind of chance and whether the beam cinematic played) and puts the judgement in its
// own place.
class BattleSceneReviveChance : public BattleSceneReplaceAtOnce {
public:
    BattleSceneReviveChance(int32_t kind, int32_t beamPushed)
        : BattleSceneReplaceAtOnce("BattleSceneReviveChance"), m_kind(kind), m_beamPushed(beamPushed) {}
    int32_t GetKind() const { return m_kind; }
    int32_t GetBeamPushed() const { return m_beamPushed; }

protected:
    std::unique_ptr<BattleScene> MakeSuccessor() override { return std::make_unique<BattleSceneJudgement>(); }

private:
    int32_t m_kind;
    int32_t m_beamPushed;
};

} // namespace Vantor::Velk
