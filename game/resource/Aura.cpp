#include "game/resource/Aura.h"

#include "engine/core/Log.h"
#include "engine/effect/EmParticle.h"
#include "engine/effect/EmParticleEngine.h"
#include "game/resource/model/AuraDefinition.h"

#include <array>
#include <memory>
#include <new>

namespace Vantor::Velk {

namespace {

constexpr const char* kAuraLog = "Aura";

// A fixed pool: records handed out from a ring of free pointers and taken back at its release
// index. A full pool refuses; a record that is not in use is not taken back.
template <class Record, int32_t Capacity> class AuraPool {
public:
    AuraPool() { Reset(); }

    void Reset() {
        for (int32_t i = 0; i < Capacity; ++i) {
            m_ring[static_cast<size_t>(i)] = &m_records[static_cast<size_t>(i)];
            m_inUse[static_cast<size_t>(i)] = false;
        }
        m_allocate = 0;
        m_release = 0;
        m_free = Capacity;
    }

    Record* Take() {
        if (m_free == 0) {
            return nullptr;
        }
        Record* record = m_ring[static_cast<size_t>(m_allocate)];
        m_allocate = (m_allocate + 1) % Capacity;
        --m_free;
        m_inUse[Index(record)] = true;
        *record = Record();
        return record;
    }

    void Give(Record* record) {
        if (record == nullptr || record < m_records.data() || record >= m_records.data() + Capacity ||
            !m_inUse[Index(record)]) {
            return;
        }
        m_inUse[Index(record)] = false;
        m_ring[static_cast<size_t>(m_release)] = record;
        m_release = (m_release + 1) % Capacity;
        ++m_free;
    }

    int32_t InUse() const { return Capacity - m_free; }

private:
    size_t Index(const Record* record) const { return static_cast<size_t>(record - m_records.data()); }

    std::array<Record, Capacity> m_records{};
    std::array<Record*, Capacity> m_ring{};
    std::array<bool, Capacity> m_inUse{};
    int32_t m_allocate = 0;
    int32_t m_release = 0;
    int32_t m_free = Capacity;
};

struct AuraPoolSet {
    AuraPool<Aura, AuraPools::kAuras> auras;
    AuraPool<AuraLink, AuraPools::kLinks> links;
    AuraPool<AuraEmitter, AuraPools::kEmitters> emitters;
    AuraPool<AuraParticle, AuraPools::kParticles> particles;
    Aura head; // sentinels of the live list
    Aura tail;
    float timeStep = 1.0f;
    Kestra::EmParticleEngine* engine = nullptr;

    AuraPoolSet() {
        head.next = &tail;
        tail.previous = &head;
    }
};

std::unique_ptr<AuraPoolSet>& AuraPoolSlot() {
    static std::unique_ptr<AuraPoolSet> pools;
    return pools;
}

Kestra::EmParticleEngine*& AuraEngineSlot() {
    static Kestra::EmParticleEngine* engine = nullptr;
    return engine;
}

void AuraAddLink(Aura* aura, AuraLink* link) {
    link->previous = nullptr;
    link->next = aura->firstLink;
    if (aura->firstLink != nullptr) {
        aura->firstLink->previous = link;
    }
    aura->firstLink = link;
    ++aura->emitterCount;
}

void AuraRemoveLink(Aura* aura, AuraLink* link) {
    if (link->previous != nullptr) {
        link->previous->next = link->next;
    } else {
        aura->firstLink = link->next;
    }
    if (link->next != nullptr) {
        link->next->previous = link->previous;
    }
}

// A new emitter with its link at the front of the aura's list; null (nothing taken) when a pool is full.
AuraEmitter* AuraNewEmitter(AuraPoolSet& pools, Aura* aura, const AuraDefinition* definition) {
    AuraEmitter* emitter = pools.emitters.Take();
    AuraLink* link = emitter != nullptr ? pools.links.Take() : nullptr;
    if (link == nullptr) {
        pools.emitters.Give(emitter);
        return nullptr;
    }
    emitter->aura = aura;
    emitter->definition = definition;
    link->emitter = emitter;
    AuraAddLink(aura, link);
    return emitter;
}

void AuraDestroyInstance(AuraPoolSet& pools, AuraParticle* particle) {
    if (particle->instance != nullptr && pools.engine != nullptr) {
        pools.engine->DestroyEffect(particle->instance);
    }
    particle->instance = nullptr;
}

void AuraUnlinkParticle(AuraEmitter* holder, AuraParticle* particle) {
    if (particle->previous != nullptr) {
        particle->previous->next = particle->next;
    } else {
        holder->firstParticle = particle->next;
    }
    if (particle->next != nullptr) {
        particle->next->previous = particle->previous;
    } else {
        holder->lastParticle = particle->previous;
    }
    --holder->particleCount;
}

void AuraDestroyEmitter(AuraPoolSet& pools, AuraEmitter* emitter) {
    if (emitter->timer != nullptr) {
        AuraDestroyInstance(pools, emitter->timer);
        pools.particles.Give(emitter->timer);
        emitter->timer = nullptr;
    }
    if (emitter->IsHolder()) {
        for (AuraParticle* particle = emitter->firstParticle; particle != nullptr;) {
            AuraParticle* following = particle->next;
            AuraDestroyInstance(pools, particle);
            pools.particles.Give(particle);
            particle = following;
        }
        emitter->firstParticle = emitter->lastParticle = nullptr;
        emitter->particleCount = 0;
    }
    pools.emitters.Give(emitter);
}

void AuraSpawnParticle(AuraPoolSet& pools, Aura* aura, const AuraDefinition& d, AuraEmitter* holder, float level) {
    AuraRandomState& random = GetAuraRandomState();
    const float i = random.Fraction(9);
    int32_t j = 4;
    if (level >= 0.25f) {
        random.Advance(5);
        j = static_cast<int32_t>((random.state - 1u) % 2u) + (level >= 0.5f ? 2 : 0);
    }
    const Vector4* start = d.startPoints[j];
    const Vector4* end = d.endPoints[j];
    if (j == 2 || j == 3) {
        random.Advance(9); // near or far distance: neither moves the point
    }
    if (start == nullptr || end == nullptr || d.Centre() == nullptr) {
        return;
    }
    const Vector4& c = *d.Centre();
    const float lower = (j == 2 || j == 3) ? ((d.flags & 1u) != 0 ? 21.0f : 1.0f) : 0.0f;
    const Vector4 s{start->x - c.x, start->y - c.y, start->z - c.z, start->w};
    const Vector4 t{end->x - c.x, end->y - c.y - lower, end->z - c.z, start->w};
    AuraParticle* particle = pools.particles.Take();
    if (particle == nullptr) {
        return; // a full pool: this spawn is skipped
    }
    Kestra::EmParticle* instance =
        pools.engine != nullptr ? pools.engine->CreateEffect(d.effect, d.effectPackage, 0, aura->effectScale) : nullptr;
    if (instance == nullptr) {
        LogPrint(kAuraLog, "an aura particle's effect could not be made");
        pools.particles.Give(particle);
        return;
    }
    particle->instance = instance;
    particle->package = d.effectPackage;
    particle->effect = d.effect;
    particle->position = {s.x * (1.0f - i) + t.x * i, s.y * (1.0f - i) + t.y * i, s.z * (1.0f - i) + t.z * i, start->w};
    particle->previous = holder->lastParticle;
    if (holder->lastParticle != nullptr) {
        holder->lastParticle->next = particle;
    } else {
        holder->firstParticle = particle;
    }
    holder->lastParticle = particle;
    ++holder->particleCount;
}

// One spawn step of a spawner; true when its lifetime has ended.
bool AuraSpawnStep(AuraPoolSet& pools, AuraEmitter* spawner, float level) {
    const AuraDefinition& d = *spawner->definition;
    spawner->timer->time += pools.timeStep;
    if (d.Lifetime() != -1.0f && spawner->timer->time >= d.Lifetime()) {
        return true;
    }
    for (int32_t k = 0; k < spawner->childCount; ++k) {
        AuraChild& child = spawner->children[k];
        if (d.spawnMode == 1) {
            const float chance = GetAuraRandomState().Fraction(9);
            if (d.SpawnRate() > 0.0f && chance <= d.SpawnRate() * 0.6f) {
                child.accumulator += 1.0f;
            }
        } else {
            child.accumulator += d.SpawnRate() * pools.timeStep;
        }
        while (child.accumulator >= 1.0f) {
            child.accumulator -= 1.0f;
            if (child.holder != nullptr) {
                AuraSpawnParticle(pools, spawner->aura, d, child.holder, level);
            }
        }
    }
    return false;
}

} // namespace

bool AuraEmitter::IsHolder() const {
    return definition == nullptr || (definition->typeCode >> 8) == 2;
}

// ---- pools ----

void AuraPools::Initialize() {
    std::unique_ptr<AuraPoolSet>& pools = AuraPoolSlot();
    if (pools != nullptr) {
        return;
    }
    pools = std::make_unique<AuraPoolSet>();
    pools->timeStep = 1.0f;
    pools->engine = AuraEngineSlot();
}

void AuraPools::Shutdown() {
    AuraPoolSlot().reset();
}

bool AuraPools::IsInitialized() {
    return AuraPoolSlot() != nullptr;
}

void AuraPools::SetEngine(Kestra::EmParticleEngine* engine) {
    AuraEngineSlot() = engine;
    if (AuraPoolSlot() != nullptr) {
        AuraPoolSlot()->engine = engine;
    }
}

Kestra::EmParticleEngine* AuraPools::GetEngine() {
    return AuraEngineSlot();
}

AuraPoolCounts AuraPools::InUse() {
    const std::unique_ptr<AuraPoolSet>& pools = AuraPoolSlot();
    if (pools == nullptr) {
        return {};
    }
    return {pools->auras.InUse(), pools->links.InUse(), pools->emitters.InUse(), pools->particles.InUse()};
}

Aura* AuraPools::FirstLive() {
    const std::unique_ptr<AuraPoolSet>& pools = AuraPoolSlot();
    return pools != nullptr && pools->head.next != &pools->tail ? pools->head.next : nullptr;
}

// ---- auras ----

Aura* Aura::Create(const AuraDefinition* definition, uint32_t key) {
    const std::unique_ptr<AuraPoolSet>& pools = AuraPoolSlot();
    if (pools == nullptr) {
        return nullptr;
    }
    Aura* aura = pools->auras.Take();
    if (aura == nullptr) {
        LogPrint(kAuraLog, "no aura record free");
        return nullptr;
    }
    aura->key = key;
    Aura* before = pools->head.next;
    while (before != &pools->tail && before->order <= aura->order) {
        before = before->next;
    }
    aura->next = before;
    aura->previous = before->previous;
    before->previous->next = aura;
    before->previous = aura;
    if (definition != nullptr && definition->Kind() == 1) {
        AuraEmitter* spawner = AuraNewEmitter(*pools, aura, definition);
        AuraParticle* timer = spawner != nullptr ? pools->particles.Take() : nullptr;
        AuraEmitter* holder = timer != nullptr ? AuraNewEmitter(*pools, aura, nullptr) : nullptr;
        if (holder == nullptr) {
            LogPrint(kAuraLog, "no room for an aura's emitters");
            pools->particles.Give(timer);
            Destroy(aura);
            return nullptr;
        }
        spawner->flags |= AuraEmitterFlag::kRootSpawner;
        spawner->timer = timer;
        spawner->children[0].holder = holder;
        spawner->childCount = 1;
    }
    return aura;
}

void Aura::Update(void* sceneContext, Aura* aura, float time, float level) {
    (void)sceneContext;
    const std::unique_ptr<AuraPoolSet>& pools = AuraPoolSlot();
    if (pools == nullptr || aura == nullptr || aura->emitterCount <= 0) {
        return;
    }
    for (AuraLink* link = aura->firstLink; link != nullptr; link = link->next) {
        AuraEmitter* e = link->emitter;
        if ((e->flags & AuraEmitterFlag::kStopping) != 0 && e->particleCount == 0) {
            e->flags |= AuraEmitterFlag::kDead;
        }
        if ((e->flags & AuraEmitterFlag::kDead) != 0) {
            continue;
        }
        if (!e->IsHolder() && e->timer != nullptr) {
            if (AuraSpawnStep(*pools, e, level)) {
                e->flags |= AuraEmitterFlag::kDead;
                for (int32_t k = 0; k < e->childCount; ++k) {
                    if (e->children[k].holder != nullptr) {
                        e->children[k].holder->flags |= AuraEmitterFlag::kStopping;
                    }
                }
            }
        } else if (e->IsHolder()) {
            for (AuraParticle* particle = e->firstParticle; particle != nullptr;) {
                AuraParticle* following = particle->next;
                if (particle->instance != nullptr) {
                    particle->instance->Update(time);
                    if (pools->engine != nullptr) {
                        pools->engine->UpdateEffect(particle->instance);
                    }
                }
                if (particle->instance == nullptr || particle->instance->IsFinished()) {
                    AuraUnlinkParticle(e, particle);
                    AuraDestroyInstance(*pools, particle);
                    pools->particles.Give(particle);
                }
                particle = following;
            }
        }
    }
    for (AuraLink* link = aura->firstLink; link != nullptr;) {
        AuraLink* following = link->next;
        if ((link->emitter->flags & AuraEmitterFlag::kDead) != 0) {
            // A spawner's children may outlive it: they no longer point back at a released record.
            AuraDestroyEmitter(*pools, link->emitter);
            AuraRemoveLink(aura, link);
            pools->links.Give(link);
            --aura->emitterCount;
        }
        link = following;
    }
    if (aura->emitterCount == 0) {
        aura->emitterCount = -1;
    }
}

void Aura::Draw(Aura* aura, Kestra::EmDrawContext& context, const Vector4* offset) {
    const std::unique_ptr<AuraPoolSet>& pools = AuraPoolSlot();
    if (pools == nullptr || aura == nullptr || aura->emitterCount <= 0 || pools->engine == nullptr) {
        return;
    }
    for (AuraLink* link = aura->firstLink; link != nullptr; link = link->next) {
        const AuraEmitter* e = link->emitter;
        if (!e->IsHolder()) {
            continue;
        }
        for (AuraParticle* particle = e->firstParticle; particle != nullptr; particle = particle->next) {
            if (particle->instance == nullptr) {
                continue;
            }
            Matrix44 transform = Matrix44::Identity();
            transform.m[3][0] = 0.6f * particle->position.x + (offset != nullptr ? offset->x : 0.0f);
            transform.m[3][1] = 0.6f * particle->position.y + (offset != nullptr ? offset->y : 0.0f);
            transform.m[3][2] = 0.6f * particle->position.z + (offset != nullptr ? offset->z : 0.0f);
            particle->instance->SetMatrix(transform, 0);
            pools->engine->DrawEffect(particle->instance, &context);
        }
    }
}

void Aura::SweepFinished() {
    const std::unique_ptr<AuraPoolSet>& pools = AuraPoolSlot();
    if (pools == nullptr) {
        return;
    }
    for (Aura* aura = pools->head.next; aura != &pools->tail;) {
        Aura* following = aura->next;
        if (aura->emitterCount < 0) {
            Destroy(aura);
        }
        aura = following;
    }
}

void Aura::Destroy(Aura* aura) {
    const std::unique_ptr<AuraPoolSet>& pools = AuraPoolSlot();
    if (pools == nullptr || aura == nullptr) {
        return;
    }
    for (AuraLink* link = aura->firstLink; link != nullptr;) {
        AuraLink* following = link->next;
        AuraDestroyEmitter(*pools, link->emitter);
        pools->links.Give(link);
        link = following;
    }
    aura->firstLink = nullptr;
    if (aura->previous != nullptr && aura->next != nullptr) {
        aura->previous->next = aura->next;
        aura->next->previous = aura->previous;
    }
    pools->auras.Give(aura);
}

} // namespace Vantor::Velk
