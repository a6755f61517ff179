#pragma once
// A task a battle unit runs each frame (its ability highlight): started when it becomes the unit's
// current task, updated every frame while current, ended before it is deleted. Main thread only.

namespace Vantor::Velk {

class BattleUnitTask {
public:
    virtual ~BattleUnitTask() = default;
    virtual void Start() {}
    virtual void Update() {}
    virtual void End() {}
};

} // namespace Vantor::Velk
