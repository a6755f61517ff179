#pragma once
// For tests only: an effect object that runs forever and does nothing. Tests derive from it to
// observe the one call they care about.

#include "game/render/EffectObject.h"

namespace Vantor::Velk::RenderTesting {

class IdleEffectObject : public EffectObject {
public:
    void Update() override {}
    void Draw(Kestra::EmDrawContext*) override {}
    bool IsFinished() const override { return false; }
    void SetSpeed(float) override {}
    void SetScale(float) override {}
    void SetMatrix(const Matrix44&, int) override {}
};

} // namespace Vantor::Velk::RenderTesting
