// Layout animation step: one LayoutAnimPool::Update per frame over 256 and 1,024 looping animations
// of a three-node scene, against the same node trees stepped directly (track times written, then the
// tree's update). Goal: the pool's step costs at most 1.5 times the direct step.
#include "engine/effect/LayoutNode.h"
#include "engine/graphics/EffectNode.h"
#include "engine/graphics/SpriteRenderer.h"
#include "game/resource/layout/LayoutAnimManager.h"
#include "game/resource/layout/LayoutAnimPool.h"
#include "tools/LayoutFileWriter.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

std::vector<uint8_t> ThreeNodeLayout() {
    ::Velk::Tools::LayoutFileSpec spec;
    for (int i = 0; i < 3; ++i) {
        ::Velk::Tools::LayoutNodeSpec node;
        node.length = 20;
        node.rect = {-8.0f, -8.0f, 8.0f, 8.0f};
        node.position = ::Velk::Tools::MakeLayoutTrack(20, true, {0, 10});
        node.position->keys[0].interpolation = 1;
        node.position->keys[1].value[0] = 30.0f;
        spec.nodes.push_back(node);
    }
    spec.scenes = {{"Root", 0, 0, {1, 2}}, {"Left", 0, 1, {}}, {"Right", 0, 2, {}}};
    return ::Velk::Tools::WriteLayoutFile(spec);
}

void InitialiseRenderer() {
    Vantor::SpritePoolSizes sizes{5120, 5120, 1280, 1280, 160, 1280};
    Vantor::SpriteRenderer::GetInstance().Initialize(&sizes);
}

void BM_LayoutAnimPoolUpdate(benchmark::State& state) {
    InitialiseRenderer();
    const std::vector<uint8_t> layout = ThreeNodeLayout();
    {
        Vantor::Velk::LayoutAnimManager manager;
        manager.AttachPool(std::make_unique<Vantor::Velk::LayoutAnimPool>());
        for (int64_t i = 0; i < state.range(0); ++i) {
            Vantor::Velk::LayoutAnim* anim = manager.GetPool()->CreateFromLayoutData(layout.data(), nullptr, 0);
            Vantor::Velk::LayoutAnim::SetLoop(Vantor::Velk::LayoutAnim::ToHandle(anim), true, 0.0f, 19.0f);
        }
        for (auto _ : state) {
            manager.GetPool()->Update();
        }
        state.counters["ns_per_anim"] = benchmark::Counter(
            static_cast<double>(state.iterations()) * static_cast<double>(state.range(0)),
            benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    }
    Vantor::SpriteRenderer::GetInstance().Finalize();
}

void BM_NodeTreesSteppedDirectly(benchmark::State& state) {
    InitialiseRenderer();
    Vantor::LayoutNode::Install();
    const std::vector<uint8_t> layout = ThreeNodeLayout();
    std::vector<Vantor::EffectNode*> trees;
    for (int64_t i = 0; i < state.range(0); ++i) {
        trees.push_back(Vantor::EffectNode::Create(layout.data(), 0, nullptr));
    }
    float frame = 0.0f;
    for (auto _ : state) {
        frame = frame >= 19.0f ? 0.0f : frame + 1.0f;
        const int64_t time = static_cast<int64_t>(static_cast<double>(frame) * 4294967296.0);
        for (Vantor::EffectNode* tree : trees) {
            for (Vantor::EffectNode* node = tree; node != nullptr;
                 node = node->GetFirstChild() != nullptr ? node->GetFirstChild() : node->GetNextSibling()) {
                auto* drawable = static_cast<Vantor::LayoutNode*>(node->GetEmitter());
                drawable->SetNodeFlags(Vantor::LayoutNodeFlag::kPaused, true);
                for (int n = 0; n < Vantor::LayoutNode::kTrackCount; ++n) {
                    drawable->GetTrack(n).time = time;
                }
            }
            tree->Update();
        }
    }
    state.counters["ns_per_anim"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * static_cast<double>(state.range(0)),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    for (Vantor::EffectNode* tree : trees) {
        tree->Release();
    }
    Vantor::SpriteRenderer::GetInstance().Finalize();
}

} // namespace

BENCHMARK(BM_LayoutAnimPoolUpdate)->Arg(256)->Arg(1024);
BENCHMARK(BM_NodeTreesSteppedDirectly)->Arg(256)->Arg(1024);
