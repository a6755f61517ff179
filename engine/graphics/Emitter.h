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
    // Brings what the emitter derives from its state up to date (after a rewind, an update and on
    // creation). Nothing by default.
    virtual void Refresh() {}
    // The clock rate a float setter multiplies by (1 by default).
    virtual float GetRate() const { return 1.0f; }
    // User data a node hands over for one update; an emitter keeps none by default.
    virtual uint32_t GetUserValue() const { return 0; }
    virtual void SetUserData(uint32_t value, void* pointer) {
        (void)value;
        (void)pointer;
    }
    // A copy of the emitter from the same pool, or null (by default: cannot be cloned).
    virtual Emitter* Clone() const { return nullptr; }

protected:
    ~Emitter() override = default;
};

using EmitterCreator = Emitter* (*)(const uint8_t* package, int32_t emitterIndex, void* context);

// Installs the creator used by CreateEmitter (null: no emitters are made).
void SetEmitterCreator(EmitterCreator creator);
// An emitter built from the package's emitter record, given the context; null when no creator is
// installed (logged once), the pool is empty or the record cannot be loaded.
Emitter* CreateEmitter(const uint8_t* package, int32_t emitterIndex, void* context);
// A free item of the sprite renderer's emitter pool (for creators to construct in), or null.
void* TakeEmitter();
// Appends a drawable emitter to the sprite renderer's draw list; false when the list is full.
bool AppendToDrawList(Emitter* emitter);

} // namespace Vantor
