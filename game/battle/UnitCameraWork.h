#pragma once
// The camera work that frames one unit: the camera looks at the unit from behind and above its side
// of the field. Main thread only.

#include "game/battle/CameraWork.h"

#include <memory>

namespace Vantor::Velk {

struct BattleUnit;

class UnitCameraWork : public StaticCameraWork {
public:
    explicit UnitCameraWork(const BattleUnit& unit);
    const BattleUnit* GetUnit() const { return m_unit; }

private:
    const BattleUnit* m_unit;
};

// A work framing the unit.
std::unique_ptr<CameraWork> CreateUnitCameraWork(const BattleUnit& unit);

} // namespace Vantor::Velk
