// One frame of input queries: KeyBindings::IsActionDown over the 18 game actions and the 16 panel
// actions, against a baseline that tests the virtual keys those actions resolve to directly on the
// same keyboard device (resolved once, outside the loop). Goal: within 3x of the baseline.
#include "engine/core/input/KeyboardDevice.h"
#include "game/data/KeyBindings.h"

#include <benchmark/benchmark.h>

#include <array>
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

void BM_BindingsFrame(benchmark::State& state) {
    KeyBindings bindings;
    BenchKeyboard keyboard;
    const std::vector<uint64_t> masks = FrameMasks();
    for (auto _ : state) {
        int32_t held = 0;
        for (uint64_t mask : masks) {
            held += bindings.IsActionDown(mask, keyboard) ? 1 : 0;
        }
        benchmark::DoNotOptimize(held);
    }
}
BENCHMARK(BM_BindingsFrame);

void BM_BindingsFrameBaseline(benchmark::State& state) {
    KeyBindings bindings;
    BenchKeyboard keyboard;
    std::vector<std::vector<int32_t>> keys;
    for (uint64_t mask : FrameMasks()) {
        keys.push_back(bindings.Keyboard().CollectKeys(mask));
    }
    for (auto _ : state) {
        int32_t held = 0;
        for (const std::vector<int32_t>& actionKeys : keys) {
            bool down = false;
            for (int32_t key : actionKeys) {
                down = down || keyboard.IsKeyDown(key) != 0;
            }
            held += down ? 1 : 0;
        }
        benchmark::DoNotOptimize(held);
    }
}
BENCHMARK(BM_BindingsFrameBaseline);

} // namespace
