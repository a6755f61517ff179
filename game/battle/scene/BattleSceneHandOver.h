#pragma once
// A flow scene that only hands the battle on: it requests its successor when it starts (Start
// chooses it through MakeSuccessor) and applies the change once that scene reports ready. The
// scenes of later battle phases take this shape until they play their own steps.

#include "game/battle/BattleScene.h"

#include <memory>
#include <string>

namespace Vantor::Velk {

class BattleSceneHandOver : public BattleScene {
public:
    explicit BattleSceneHandOver(std::string name) : BattleScene(std::move(name)) {}
    void Start() override;
    void Update() override;
    void OnTerminate(BattleScene* /*successor*/) override {}

protected:
    virtual std::unique_ptr<BattleScene> MakeSuccessor() = 0;
};

// A pushed scene that returns to the scene below at its first update.
class BattleScenePopAtOnce : public BattleScene {
public:
    explicit BattleScenePopAtOnce(std::string name) : BattleScene(std::move(name)) {}
    void Update() override;
    void OnTerminate(BattleScene* /*successor*/) override {}
};

// A scene that puts its successor in its own place at its first update.
class BattleSceneReplaceAtOnce : public BattleScene {
public:
    explicit BattleSceneReplaceAtOnce(std::string name) : BattleScene(std::move(name)) {}
    void Update() override;
    void OnTerminate(BattleScene* /*successor*/) override {}

protected:
    virtual std::unique_ptr<BattleScene> MakeSuccessor() = 0;
};

} // namespace Vantor::Velk
