#pragma once


namespace Vantor::Velk {

// One scene of the battle's scene stack; the battle event updates the top one after each battle step.
class BattleScene {
public:
    virtual ~BattleScene() = default;
    // Called once when the scene is pushed.
    virtual void Start() {}
    // One update of the scene.
    virtual void Update() = 0;
};

} // namespace Vantor::Velk
