#pragma once
// A live particle effect as the effect manager drives it: advanced once per frame, placed by a world
// matrix, drawn with a draw context and asked whether anything of it is still running. The particle
// engine provides the objects; the manager owns each one through its instance. Game thread only.

namespace Vantor {
struct Matrix44;
namespace Kestra {
class EmDrawContext;
}
} // namespace Vantor

namespace Vantor::Velk {

class EffectObject {
public:
    virtual ~EffectObject() = default;
    // One frame of the effect.
    virtual void Update() = 0;
    virtual void Draw(Kestra::EmDrawContext* context) = 0;
    // True when nothing of the effect is left running.
    virtual bool IsFinished() const = 0;
    // Play speed in frames per update.
    virtual void SetSpeed(float speed) = 0;
    virtual void SetScale(float scale) = 0;
    // moveSubtree 1 moves the effect's already emitted particles with it, 0 leaves them.
    virtual void SetMatrix(const Matrix44& world, int moveSubtree) = 0;
};

} // namespace Vantor::Velk
