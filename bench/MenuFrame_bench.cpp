// One menu frame: a MenuScene with 48 image sprite objects over layers 0 to 8 and 16 sprite buttons
// with texts (their animations in the layout pool) updated and drawn into a recording context, against
// the same pool draws, quads and texts issued once each in the same run. Goal: the scene's frame costs
// at most 1.5 times the direct drawing; the counters give the ratio and the nanoseconds per element.
#include "engine/graphics/SpriteRenderer.h"
#include "engine/graphics/TexturePack.h"
#include "game/menu/widgets/MenuDrawLayers.h"
#include "game/menu/widgets/MenuQuadSprite.h"
#include "game/menu/widgets/MenuScene.h"
#include "game/menu/widgets/MenuSpriteButton.h"
#include "game/menu/widgets/MenuSpriteObject.h"
#include "game/menu/widgets/MenuWidgetTestSupport.h"
#include "game/menu/widgets/TextLabelRegistry.h"
#include "game/resource/layout/LayoutAnimManager.h"
#include "game/resource/layout/LayoutAnimPool.h"
#include "game/resource/layout/LayoutAnimSlot.h"
#include "tools/LayoutFileWriter.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace Menu = Vantor::Velk::Menu;
using Clock = std::chrono::steady_clock;

constexpr int kSprites = 48;
constexpr int kButtons = 16;
constexpr int kElements = kSprites + kButtons;

double g_directSeconds = 0.0;

// The common set-up: renderer, layout pool with one animation per button, the recording viewport.
struct MenuBench {
    MenuBench() {
        Vantor::SpritePoolSizes sizes{5120, 5120, 1280, 1280, 160, 1280};
        Vantor::SpriteRenderer::GetInstance().Initialize(&sizes);
        render = std::make_unique<Menu::WidgetTesting::RenderFixture>();
        manager = std::make_unique<Vantor::Velk::LayoutAnimManager>();
        manager->AttachPool(std::make_unique<Vantor::Velk::LayoutAnimPool>());
        layout = ::Velk::Tools::WriteLayoutFile(::Velk::Tools::MakeSimpleLayout({"Button"}, 10));
        pack = Vantor::TexturePack::Create();
    }
    ~MenuBench() {
        Menu::MenuDrawLayers::Instance().ResetLayers();
        Vantor::TexturePack::Destroy(pack);
        manager.reset();
        render.reset();
        Vantor::SpriteRenderer::GetInstance().Finalize();
    }
    Vantor::Velk::LayoutAnimHandle NewAnim(int32_t layer) {
        Vantor::Velk::LayoutAnim* anim = manager->GetPool()->CreateFromLayoutData(layout.data(), nullptr, 0);
        const Vantor::Velk::LayoutAnimHandle handle = Vantor::Velk::LayoutAnim::ToHandle(anim);
        Vantor::Velk::LayoutAnim::SetLayer(handle, layer);
        return handle;
    }

    std::unique_ptr<Menu::WidgetTesting::RenderFixture> render;
    std::unique_ptr<Vantor::Velk::LayoutAnimManager> manager;
    std::vector<uint8_t> layout;
    Vantor::TexturePack* pack = nullptr;
};

class BenchScene : public Menu::MenuScene {};

void BM_DirectDrawing(benchmark::State& state) {
    MenuBench bench;
    std::vector<std::unique_ptr<Menu::MenuQuadSprite>> quads;
    for (int i = 0; i < kSprites; ++i) {
        quads.push_back(std::make_unique<Menu::MenuQuadSprite>(static_cast<float>(i * 10), 20.0f, 48.0f, 48.0f,
                                                               0xFFFFFFFFu, bench.pack));
    }
    for (int i = 0; i < kButtons; ++i) {
        bench.NewAnim(i % 9);
    }
    bench.manager->GetPool()->Update();
    Menu::MenuDrawLayers& layers = Menu::MenuDrawLayers::Instance();
    const float position[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    const std::string text = "Button";
    const auto start = Clock::now();
    for (auto _ : state) {
        bench.render->Clear();
        Vantor::Kestra::EmDrawContext* context = nullptr;
        Vantor::Velk::PlayerViewport* viewport = bench.render->holder->GetViewport();
        viewport->Begin(0, &context, -1);
        for (int32_t layer = 0; layer < 9; ++layer) {
            bench.manager->GetPool()->Draw(*context, 0, layer, 0);
            for (int i = layer; i < kSprites; i += 9) {
                quads[static_cast<size_t>(i)]->Draw(*context, layer, 0);
            }
            Menu::TextLabelRegistry* registry = layers.GetRegistry(layer);
            for (int i = layer; i < kButtons; i += 9) {
                registry->SetLabelStyled(std::to_string(i), text, 0, position, 22, 1.0f, 1.0f, 1.0f, 1.0f);
            }
            registry->Draw(*context, 0, 1);
            registry->Clear();
        }
        viewport->End();
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (state.iterations() > 0) {
        g_directSeconds = seconds / static_cast<double>(state.iterations());
    }
    state.counters["ns_per_element"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kElements,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DirectDrawing);

void BM_MenuSceneFrame(benchmark::State& state) {
    MenuBench bench;
    BenchScene scene;
    for (int i = 0; i < kSprites; ++i) {
        auto* sprite = new Menu::MenuSpriteObject(bench.pack);
        sprite->quadX = static_cast<float>(i * 10);
        sprite->quadY = 20.0f;
        sprite->layer = i % 9;
        sprite->StartLoad();
        sprite->Build();
        scene.AddElement(sprite);
    }
    for (int i = 0; i < kButtons; ++i) {
        auto* button = new Menu::MenuSpriteButton(0, 0, 0, "Button", 0, false, true);
        button->GetSprite()->layer = i % 9;
        button->Build();
        button->GetSprite()->GetSlot()->Release();
        button->GetSprite()->GetSlot()->handle = bench.NewAnim(i % 9);
        scene.AddElement(button);
    }
    bench.manager->GetPool()->Update();
    const auto start = Clock::now();
    for (auto _ : state) {
        bench.render->Clear();
        scene.Update();
        scene.Draw();
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    state.counters["ns_per_element"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kElements,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    if (state.iterations() > 0 && g_directSeconds > 0.0) {
        state.counters["vs_direct"] = seconds / static_cast<double>(state.iterations()) / g_directSeconds;
    }
}
BENCHMARK(BM_MenuSceneFrame);

} // namespace
