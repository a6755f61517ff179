// One update of an effect holding N live null instances (accelerate and drag fields, one key track,
// Euler rotation), against a plain loop over N records doing the same arithmetic.
// Goal: at N = 10,000 the engine's update takes at most three times the plain loop.

#include "engine/effect/EmParticle.h"
#include "engine/effect/EmParticleEngine.h"
#include "engine/effect/EmpImage.h"
#include "tools/EmpImageWriter.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using Vantor::Matrix44;
using Vantor::Vector4;
using namespace Vantor::Kestra;

Velk::Tools::EmpTrack BenchKey(uint8_t target, uint8_t component, float value) {
    Velk::Tools::EmpTrack track;
    track.target = target;
    track.component = component;
    track.interpolation = 0;
    track.length = 1;
    track.frames = {0};
    track.values = {value};
    return track;
}

std::vector<uint8_t> BenchImage(int n) {
    Velk::Tools::EmpImageWriter writer;
    Velk::Tools::EmpNode sphere;
    sphere.name = "sphere";
    sphere.kind = 257;
    sphere.flags = 0x2;
    sphere.lifeBase = 1000;
    sphere.countBase = static_cast<int16_t>(std::min(n, 30000));
    sphere.speedBase = 1.0f;
    Velk::Tools::EmpNode null;
    null.name = "null";
    null.kind = 0;
    null.flags = 0x2;
    null.lifeBase = 100;
    null.maxInstances = static_cast<int16_t>(std::min(n, 32767));
    null.rotationRandom[1] = 90.0f;
    Velk::Tools::EmpTrack spin;
    spin.target = 1;
    spin.component = 1;
    spin.interpolation = 1;
    spin.length = 101;
    spin.frames = {0, 100};
    spin.values = {0.0f, 360.0f};
    null.tracks.push_back(spin);
    Velk::Tools::EmpField accelerate;
    accelerate.type = 5;
    accelerate.tracks = {BenchKey(0, 1, -1.0f), BenchKey(1, 0, 9.8f)};
    Velk::Tools::EmpField drag;
    drag.type = 11;
    drag.tracks = {BenchKey(0, 0, 0.5f)};
    null.fields = {accelerate, drag};
    sphere.children.push_back(null);
    writer.roots.push_back(sphere);
    return writer.Build();
}

void BM_ParticleUpdate(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<uint8_t> bytes = BenchImage(n);
    EmpImage image(bytes.data(), bytes.size());
    EmEngineDesc desc;
    desc.effectCount = 1;
    desc.runtimeCount = 4;
    desc.instanceCount = static_cast<uint32_t>(n) + 1;
    desc.textureCount = 1;
    desc.fieldCount = 2 * static_cast<uint32_t>(n);
    desc.placementCount = static_cast<uint32_t>(n) + 1;
    auto engine = std::make_unique<EmParticleEngine>();
    engine->Create(&desc, nullptr);
    engine->RegisterResource(2, nullptr, &image);
    EmParticle* effect = engine->CreateEffect(&image, nullptr, 0, 1.0f);
    EmPtclRuntime* emitter = ListItem<EmPtclRuntime>(effect->runtimes.First());
    EmPtclRuntime* nulls = ListItem<EmPtclRuntime>(emitter->children.First());
    for (int i = 0; i < 4 && nulls->instances.Count() < static_cast<uint32_t>(n); ++i) {
        engine->UpdateEffect(effect);
    }
    if (nulls->instances.Count() != static_cast<uint32_t>(n)) {
        state.SkipWithError("the set-up did not reach N live instances");
        return;
    }
    for (auto _ : state) {
        engine->UpdateEffect(effect);
    }
    state.counters["instances"] = static_cast<double>(nulls->instances.Count());
    engine->DestroyEffect(effect);
}

// The same work on plain records.
struct BenchRecord {
    int32_t age = 0;
    int32_t life = 100 << 16;
    int32_t lifeReciprocal = 0;
    Vector4 position{0, 0, 0, 1};
    Vector4 velocity{0, 1, 0, 0};
    Vector4 placementPosition{0, 0, 0, 1};
    Vector4 placementVelocity{};
    Vector4 vectors[9]{};
    Vector4 fieldParams[2][3]{};
    Matrix44 rotation = Matrix44::Identity();
};

void BM_ParticleUpdateBaseline(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<uint8_t> bytes = BenchImage(n);
    EmpImage image(bytes.data(), bytes.size());
    const uint8_t* null = Emp::NodeFirstChild(image.FirstRoot());
    const uint8_t* fields = Emp::NodeFieldTable(null);
    std::vector<BenchRecord> records(static_cast<size_t>(n));
    for (BenchRecord& record : records) {
        record.lifeReciprocal = static_cast<int32_t>((int64_t{1} << 32) / (record.life - 0x10000));
    }
    const int32_t step = 0x10000;
    const float dt = 1.0f / 60.0f;
    for (auto _ : state) {
        for (BenchRecord& r : records) {
            r.age += step;
            if (r.age >= r.life) {
                r.age -= r.life;
            }
            const int32_t t = static_cast<int32_t>(((static_cast<int64_t>(r.age) * r.lifeReciprocal) >> 16) * 100);
            EmPtclMotionUtil::EvaluateTracks(r.fieldParams[0], fields, t);
            EmPtclMotionUtil::EvaluateTracks(r.fieldParams[1], fields + 8, t);
            const Vector4 a = Scale4(Normalize3(r.fieldParams[0][0]), r.fieldParams[0][1].x);
            r.position = Add4(r.position, Scale4(a, dt * dt * 0.5f));
            r.velocity = Add4(r.velocity, Scale4(a, dt));
            const float f = std::max(0.0f, 1.0f - r.fieldParams[1][0].x * dt);
            r.velocity = Scale4(r.velocity, f);
            r.placementVelocity = Scale4(r.placementVelocity, f);
            const Vector4 before = r.vectors[0];
            EmPtclMotionUtil::EvaluateTracks(r.vectors, null + Emp::kTrackBlock, t);
            r.position = Add4(Add4(r.position, Sub4(r.vectors[0], before)), Scale4(r.velocity, dt));
            r.position.w = 1.0f;
            r.placementPosition = Add4(r.placementPosition, Scale4(r.placementVelocity, dt));
            r.placementPosition.w = 1.0f;
            r.rotation.FromEulerAngles(r.vectors[1].x * 0.017453292f, r.vectors[1].y * 0.017453292f,
                                       r.vectors[1].z * 0.017453292f);
        }
        benchmark::DoNotOptimize(records.data());
    }
}

} // namespace

BENCHMARK(BM_ParticleUpdate)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParticleUpdateBaseline)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
