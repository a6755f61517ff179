#pragma once
// The interface through which effect nodes drive what they carry: an emitter taken from the sprite
// renderer's emitter pool and built from a package's emitter record. Which kind of emitter a package
// makes is decided by the creator installed for it (SetEmitterCreator).

#include "engine/graphics/SpriteMaterial.h"

#include <cstdint>

namespace Vantor {

// An emitter is an item of the sprite renderer's draw list.
class Emitter : public SpriteDrawItem {
public:
    static constexpr int32_t kKindLayoutNode = 1;

    // Destroys the emitter and gives it back to its pool.
    virtual void Release() = 0;
    virtual int32_t GetKind() const = 0;
    virtual void Rewind() = 0;
    virtual void Update() = 0;
    virtual void SetContext(void* context) = 0;
    virtual void SetTechnique(int32_t id, int32_t index) = 0;
    // 32.32 fixed-point clock operations on every layer of the emitter.
    virtual void AdvanceClock(int64_t value) = 0;
    virtual void SetClock(int64_t value) = 0;
    virtual void SetClockSpeed(int64_t value) = 0;
    virtual bool IsDrawable() const = 0;
    virtual bool IsFinished() const = 0;

protected:
    ~Emitter() override = default;
};

using EmitterCreator = Emitter* (*)(const uint8_t* package, int32_t emitterIndex, void* context);

// Installs the creator used by CreateEmitter (null: no emitters are made).
void SetEmitterCreator(EmitterCreator creator);
// An emitter built from the package's emitter record, given the context; null when no creator is
// installed, the pool is empty or the record cannot be loaded.
Emitter* CreateEmitter(const uint8_t* package, int32_t emitterIndex, void* context);

} // namespace Vantor
