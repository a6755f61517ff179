// One frame of input queries: KeyBindings::IsActionDown over the 18 game actions and the 16 panel
// actions, against a baseline that tests the virtual keys those actions resolve to directly on the
// same keyboard device (resolved once, outside the loop). Goal: within 3x of the baseline.
#include "engine/core/input/KeyboardDevice.h"
#include "game/data/KeyBindings.h"

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <vector>

namespace {

using Vantor::Velk::GameAction;
using Vantor::Velk::KeyBindings;

// A keyboard with a few keys held.
class BenchKeyboard : public Vantor::KeyboardDeviceBase {
public:
    BenchKeyboard() {
        down[0x57] = true; // W
        down[0x26] = true; // Up
    }
    int32_t IsKeyDown(int32_t key) const override { return key >= 0 && key < 256 && down[key] ? 1 : 0; }
    std::array<bool, 256> down{};
};

std::vector<uint64_t> FrameMasks() {
    std::vector<uint64_t> masks;
    for (int32_t i = 0; i < Vantor::Velk::kGameActionCount; ++i) {
        masks.push_back(GameAction(i));
    }
    for (int32_t i = 0; i < Vantor::Velk::kPanelActionCount; ++i) {
        masks.push_back(uint64_t{1} << i);
    }
    return masks;
}

// The virtual keys the frame's actions resolve to, once.
std::vector<std::vector<int32_t>> FrameKeys(const KeyBindings& bindings) {
    std::vector<std::vector<int32_t>> keys;
    for (uint64_t mask : FrameMasks()) {
        keys.push_back(bindings.Keyboard().CollectKeys(mask));
    }
    return keys;
}

// One frame through the bindings' queries.
int32_t QueryFrame(const KeyBindings& bindings, const BenchKeyboard& keyboard, const std::vector<uint64_t>& masks) {
    int32_t held = 0;
    for (uint64_t mask : masks) {
        held += bindings.IsActionDown(mask, keyboard) ? 1 : 0;
    }
    return held;
}

// One frame testing the resolved keys directly.
int32_t DirectFrame(const std::vector<std::vector<int32_t>>& keys, const BenchKeyboard& keyboard) {
    int32_t held = 0;
    for (const std::vector<int32_t>& actionKeys : keys) {
        bool down = false;
        for (int32_t key : actionKeys) {
            down = down || keyboard.IsKeyDown(key) != 0;
        }
        held += down ? 1 : 0;
    }
    return held;
}

void BM_BindingsFrame(benchmark::State& state) {
    KeyBindings bindings;
    BenchKeyboard keyboard;
    const std::vector<uint64_t> masks = FrameMasks();
    for (auto _ : state) {
        benchmark::DoNotOptimize(QueryFrame(bindings, keyboard, masks));
    }
}
BENCHMARK(BM_BindingsFrame);

void BM_BindingsFrameBaseline(benchmark::State& state) {
    KeyBindings bindings;
    BenchKeyboard keyboard;
    const std::vector<std::vector<int32_t>> keys = FrameKeys(bindings);
    for (auto _ : state) {
        benchmark::DoNotOptimize(DirectFrame(keys, keyboard));
    }
}
BENCHMARK(BM_BindingsFrameBaseline);

// Both forms in turn, batch by batch, so that a busy machine slows both alike: the counters give the
// time per frame of each and their ratio.
void BM_BindingsFrameInTurn(benchmark::State& state) {
    constexpr int kBatch = 64;
    KeyBindings bindings;
    BenchKeyboard keyboard;
    const std::vector<uint64_t> masks = FrameMasks();
    const std::vector<std::vector<int32_t>> keys = FrameKeys(bindings);
    double queries = 0.0;
    double direct = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (int frame = 0; frame < kBatch; ++frame) {
            benchmark::DoNotOptimize(QueryFrame(bindings, keyboard, masks));
        }
        const auto middle = std::chrono::steady_clock::now();
        for (int frame = 0; frame < kBatch; ++frame) {
            benchmark::DoNotOptimize(DirectFrame(keys, keyboard));
        }
        const auto end = std::chrono::steady_clock::now();
        queries += std::chrono::duration<double>(middle - start).count();
        direct += std::chrono::duration<double>(end - middle).count();
    }
    const double frames = static_cast<double>(state.iterations()) * kBatch;
    state.counters["bindings_ns"] = queries * 1e9 / frames;
    state.counters["direct_ns"] = direct * 1e9 / frames;
    state.counters["ratio"] = direct > 0.0 ? queries / direct : 0.0;
}
BENCHMARK(BM_BindingsFrameInTurn);

} // namespace
