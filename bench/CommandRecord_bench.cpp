// Speed of command recording: 100,000 draw packets per frame recorded through per-view render
// command contexts on the job workers, then merged into one key-ordered list and the writers reset.
// Reports the cost per packet.

#include "engine/core/JobSystem.h"
#include "engine/graphics/BlockHeap.h"
#include "engine/graphics/FrameCommandSet.h"
#include "engine/graphics/MergeCmdPool.h"
#include "engine/graphics/RenderCommandContext.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <memory>
#include <vector>

namespace {

using Vantor::JobCallable;

constexpr int64_t kPacketsPerFrame = 100000;
constexpr uint32_t kDrawsPerBlock = 64;
// The value "Graphics/CommandSizePerFrame" would carry: room for the frame's packets and blocks.
constexpr uint64_t kCommandSizePerFrame = 16ull << 20;

// Records one view's share of the frame's draws.
class RecordJob : public JobCallable {
public:
    RecordJob(Vantor::RenderCommandContext& context, int64_t draws, uint32_t view, std::atomic<int64_t>& written)
        : m_context(context), m_draws(draws), m_view(view), m_written(written) {}
    void Run(Vantor::Job&, Vantor::JobContext&) override {
        static const float vertices[12] = {};
        m_context.BeginFrame();
        m_context.SetLayer(m_view);
        for (int64_t i = 0; i < m_draws; ++i) {
            if (i % kDrawsPerBlock == 0) {
                m_context.SetOrder(static_cast<uint32_t>(i / kDrawsPerBlock));
                m_context.ApplyState();
            }
            m_context.Draw(4, 1, vertices, 16);
        }
        m_context.EndFrame();
        m_written.fetch_add(m_draws, std::memory_order_relaxed);
    }

private:
    Vantor::RenderCommandContext& m_context;
    int64_t m_draws;
    uint32_t m_view;
    std::atomic<int64_t>& m_written;
};

void RecordAndMergeDrawPackets(benchmark::State& state) {
    const auto workers = static_cast<uint32_t>(state.range(0));
    const auto views = static_cast<uint32_t>(state.range(1));

    Vantor::JobSystem system;
    Vantor::JobSystemConfig config;
    config.workerCount = workers;
    if (system.Start(config) != Vantor::JobSystem::kOk) {
        state.SkipWithError("job system did not start");
        return;
    }
    Vantor::BlockHeap* heap = Vantor::BlockHeap::Create({1, 3 * kCommandSizePerFrame, 0x1000});
    {
        Vantor::GE::MergeCmdPool pool;
        if (heap == nullptr || pool.Init(kCommandSizePerFrame, 2, heap) != Vantor::GE::MergeCmdPool::kOk) {
            state.SkipWithError("command pool did not start");
            system.Shutdown();
            Vantor::BlockHeap::Destroy(heap);
            return;
        }
        std::vector<std::unique_ptr<Vantor::RenderCommandContext>> contexts;
        std::atomic<int64_t> written{0};
        Vantor::JobGroup* group = system.CreateGroup("bench command record");
        for (uint32_t view = 0; view < views; ++view) {
            contexts.push_back(std::make_unique<Vantor::RenderCommandContext>());
            if (contexts.back()->CreateWriter() != 0) {
                state.SkipWithError("no command writer");
                break;
            }
            group->AddJob(
                std::unique_ptr<JobCallable>(new RecordJob(*contexts.back(), kPacketsPerFrame / views, view, written)),
                nullptr);
        }
        Vantor::FrameCommandSet frames(&pool);
        uint64_t mergedBlocks = 0;
        for (auto _ : state) {
            for (uint32_t view = 0; view < views; ++view) {
                frames.Register(contexts[view]->GetWriter(), view);
            }
            group->Run();
            frames.Flip();
            mergedBlocks = frames.GetExecutableList()->BlockCount();
            benchmark::DoNotOptimize(mergedBlocks);
        }
        if (written.load() != (kPacketsPerFrame / views) * views * static_cast<int64_t>(state.iterations())) {
            state.SkipWithError("not every packet was recorded");
        }
        if (pool.GetDroppedFrameCount() != 0) {
            state.SkipWithError("a frame overran Graphics/CommandSizePerFrame");
        }
        state.SetItemsProcessed(written.load());
        state.counters["ns_per_packet"] = benchmark::Counter(static_cast<double>(written.load()),
                                                             benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
        state.counters["merged_blocks"] = static_cast<double>(mergedBlocks);
        frames.ClearAll();
        contexts.clear();
        pool.Terminate();
    }
    system.Shutdown();
    Vantor::BlockHeap::Destroy(heap);
}

BENCHMARK(RecordAndMergeDrawPackets)
    ->ArgNames({"workers", "views"})
    ->Args({1, 1})
    ->Args({2, 4})
    ->Args({4, 4})
    ->Args({4, 8})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
