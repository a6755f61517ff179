// Speed of material-filtered mesh drawing.
//
// MaskedGroupDraw::DrawTinted over a part of 64 meshes with a set of 64 materials (every mesh finds
// its material, searched last to first ignoring case, and uploads its tint colour) against drawing
// the same 64 meshes with the plain mesh draw. Each mesh draw writes its world matrix and a small
// user-vertex draw into command memory. Goal: at most 1.5 times the plain draw ("ratio" counter).

#include "engine/graphics/CommandWriter.h"
#include "engine/graphics/DrawContext.h"
#include "engine/graphics/MaterialSet.h"
#include "game/resource/model/MaskedGroupDraw.h"
#include "game/resource/model/MaskedMeshDraw.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using Vantor::Velk::MaskedDrawPass;
using Vantor::Velk::MaskedGroupDraw;
using Vantor::Velk::MaskedMesh;
using Vantor::Velk::MaskedMeshDraw;
using Vantor::Velk::MaskedNodeGroup;
using Clock = std::chrono::steady_clock;

constexpr int kMeshes = 64;

struct BenchContext {
    explicit BenchContext(size_t words) : packets(words, 0), blocks(64) {
        auto owned = std::make_unique<Vantor::FixedCommandWriter>();
        owned->SetBuffers(packets.data(), blocks.data());
        writer = owned.get();
        draw.commandContext.AttachWriter(std::move(owned));
    }
    ~BenchContext() { draw.commandContext.Release(); }

    std::vector<uint64_t> packets;
    std::vector<Vantor::CommandBlockEntry> blocks;
    Vantor::FixedCommandWriter* writer = nullptr;
    Vantor::Kestra::EmDrawContext draw;
};

// A mesh draw's packets: the world at vertex register 0 and two triangles of user vertices.
void DrawBenchMesh(const MaskedMesh& /*mesh*/, MaskedDrawPass& pass) {
    static const float vertices[16] = {0, 0, 0, 1, 1, 0, 0, 1, 0, 1, 0, 1, 1, 1, 0, 1};
    const auto& sink = pass.context->commandContext.GetSink();
    sink.SetVertexConstants(0, &pass.world.m[0][0], 4);
    sink.DrawUser(5, 2, vertices, 16);
}

struct Scene {
    Scene() : context(1 << 16) {
        set = Vantor::MaterialSet::Create();
        for (int i = 0; i < kMeshes; ++i) {
            names.push_back("Material_" + std::to_string(i));
        }
        for (int i = 0; i < kMeshes; ++i) {
            auto material = std::make_unique<Vantor::Material>();
            std::snprintf(material->name, sizeof(material->name), "MATERIAL_%d", i);
            material->tintFlag = i % 2;
            set->AddMaterial(std::move(material));
        }
        group.selected = 0;
        group.lists.resize(1);
        for (int i = 0; i < kMeshes; ++i) {
            group.lists[0].push_back(MaskedMesh{nullptr, names[static_cast<size_t>(i)].c_str()});
        }
        pass.context = &context.draw;
        pass.materials = set;
        pass.drawMesh = &DrawBenchMesh;
    }
    ~Scene() { Vantor::MaterialSet::Release(set); }

    BenchContext context;
    Vantor::MaterialSet* set = nullptr;
    std::vector<std::string> names;
    MaskedNodeGroup group;
    MaskedDrawPass pass;
};

double g_plainSeconds = 0.0;

void PlainNodeDraw(benchmark::State& state) {
    Scene scene;
    const auto start = Clock::now();
    for (auto _ : state) {
        scene.context.writer->Reset();
        scene.group.PrepareTransform(*scene.pass.context);
        for (const MaskedMesh& mesh : scene.group.lists[0]) {
            MaskedMeshDraw::Draw(mesh, scene.pass);
        }
        benchmark::DoNotOptimize(scene.context.writer->PacketPosition());
    }
    if (state.iterations() > 0) {
        g_plainSeconds =
            std::chrono::duration<double>(Clock::now() - start).count() / static_cast<double>(state.iterations());
    }
    state.SetItemsProcessed(state.iterations() * kMeshes);
}
BENCHMARK(PlainNodeDraw);

void MaskedTintedDraw(benchmark::State& state) {
    Scene scene;
    const auto start = Clock::now();
    for (auto _ : state) {
        scene.context.writer->Reset();
        MaskedGroupDraw::DrawTinted(scene.group, scene.pass);
        benchmark::DoNotOptimize(scene.context.writer->PacketPosition());
    }
    if (state.iterations() > 0 && g_plainSeconds > 0.0) {
        const double seconds =
            std::chrono::duration<double>(Clock::now() - start).count() / static_cast<double>(state.iterations());
        state.counters["ratio"] = seconds / g_plainSeconds;
    }
    state.SetItemsProcessed(state.iterations() * kMeshes);
}
BENCHMARK(MaskedTintedDraw);

} // namespace
