#pragma once
// Character auras: streams of small particle effects spawned at random points between pairs of a
// character's anchor points and played by the particle engine. Every aura, emitter list link,
// emitter and particle comes from four fixed pools (128, 256, 256, 1,024 records); a full pool
// refuses instead of reusing a live record. Main thread only (the thread that updates and draws
// the characters).

#include "engine/core/Matrix44.h"

#include <cstdint>

namespace Vantor {
class MaterialSet;
namespace Kestra {
class EmDrawContext;
class EmParticle;
class EmParticleEngine;
class EmpImage;
} // namespace Kestra
} // namespace Vantor

namespace Vantor::Velk {

struct AuraDefinition;
struct AuraEmitter;
struct AuraLink;

namespace AuraEmitterFlag {
constexpr uint32_t kRootSpawner = 0x2000;
constexpr uint32_t kStopping = 0x4000;
constexpr uint32_t kDead = 0x8000;
} // namespace AuraEmitterFlag

struct AuraParticle {
    AuraParticle* next = nullptr;
    AuraParticle* previous = nullptr;
    float time = 0.0f;
    Vector4 position;
    Kestra::EmParticle* instance = nullptr;
    MaterialSet* package = nullptr;
    const Kestra::EmpImage* effect = nullptr;
};

struct AuraChild {
    AuraEmitter* holder = nullptr;
    float accumulator = 0.0f;
};

struct AuraEmitter {
    static constexpr int32_t kMaxChildren = 4;

    uint32_t flags = 0;
    struct Aura* aura = nullptr;
    const AuraDefinition* definition = nullptr; // null for a particle holder
    AuraParticle* timer = nullptr;
    AuraChild children[kMaxChildren];
    int32_t childCount = 0;
    AuraParticle* firstParticle = nullptr;
    AuraParticle* lastParticle = nullptr;
    uint16_t particleCount = 0;

    bool IsHolder() const;
};

struct AuraLink {
    AuraLink* next = nullptr;
    AuraLink* previous = nullptr;
    AuraEmitter* emitter = nullptr;
};

struct Aura {
    Aura* next = nullptr;
    Aura* previous = nullptr;
    uint32_t key = 0;
    int32_t order = 0;
    Vector4 position{0.0f, 0.0f, 0.0f, 1.0f};
    Vector4 rotation{0.0f, 0.0f, 0.0f, 1.0f};
    float effectScale = 1.0f;
    AuraLink* firstLink = nullptr;
    int32_t emitterCount = 0; // -1 once finished

    // An aura linked among the live ones; with a spawner definition (type 0x1xx) its root spawner
    // and one particle holder. Null without pools or when a pool is full.
    static Aura* Create(const AuraDefinition* definition, uint32_t key);
    // One update: spawners spawn, holders run their particles, dead emitters go; the time reaches
    // the effect instances and the level picks the point pairs.
    static void Update(void* sceneContext, Aura* aura, float time, float level);
    // Every particle of the aura's holders drawn at 0.6 x its position + offset (offset may be null).
    static void Draw(Aura* aura, Kestra::EmDrawContext& context, const Vector4* offset);
    // Destroys every live aura whose emitter count is negative.
    static void SweepFinished();
    static void Destroy(Aura* aura);
};

struct AuraPoolCounts {
    int32_t auras = 0;
    int32_t links = 0;
    int32_t emitters = 0;
    int32_t particles = 0;
};

class AuraPools {
public:
    static constexpr int32_t kAuras = 128;
    static constexpr int32_t kLinks = 256;
    static constexpr int32_t kEmitters = 256;
    static constexpr int32_t kParticles = 1024;

    // Once: the four pools, empty, and a time step of 1. Later calls do nothing until Shutdown.
    static void Initialize();
    static void Shutdown();
    static bool IsInitialized();
    // The engine that plays the particles (not owned; null: no particle can be made).
    static void SetEngine(Kestra::EmParticleEngine* engine);
    static Kestra::EmParticleEngine* GetEngine();
    // Records in use per pool.
    static AuraPoolCounts InUse();
    // The first live aura (creation order), or null.
    static Aura* FirstLive();
};

} // namespace Vantor::Velk
