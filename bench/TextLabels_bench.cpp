// Speed of the label registry: TextLabelRegistry::Draw of 200 labels into a recording context against
// the same 200 texts drawn straight through TextLayout, in the same run, with the same metrics,
// positions, colours, variants and order. Goal: the registry costs at most 1.3 times the direct draws;
// the counter "ratio" of BM_RegistryDraw gives it.
#include "engine/graphics/CommandWriter.h"
#include "engine/graphics/DrawContext.h"
#include "engine/graphics/GameShaderPack.h"
#include "engine/graphics/GpuObjectManager.h"
#include "engine/graphics/NativeDeviceTestSupport.h"
#include "engine/graphics/RenderManager.h"
#include "engine/graphics/Texture.h"
#include "game/menu/widgets/TextLabelRegistry.h"
#include "game/resource/BitmapFont.h"
#include "game/resource/MessageTable.h"
#include "game/resource/TextLayout.h"
#include "game/resource/TextStyle.h"
#include "tools/DdsImageWriter.h"
#include "tools/SampleText.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace Velk = Vantor::Velk;
using Clock = std::chrono::steady_clock;

constexpr int kLabels = 200;

double g_directSeconds = 0.0;

class NoShaderFiles : public Vantor::ShaderFileSource {
public:
    std::unique_ptr<Vantor::ShaderFileRequest> Request(const char*) override { return nullptr; }
};

Vantor::Texture* MakePage() {
    const std::vector<uint8_t> image = ::Velk::Tools::BuildDdsImage(512, 256, 0xFFFFFFFFu);
    Vantor::TextureDescription description;
    description.data = image.data();
    description.size = static_cast<uint32_t>(image.size());
    Vantor::Texture* page = Vantor::Texture::Create(description);
    if (page != nullptr) {
        ++page->refCount;
    }
    return page;
}

// The render manager over the gpu stand-in, the sample font as main and ruby font, a ready shader pack,
// a recording context and 200 labels (English: plain drawing).
struct LabelBench {
    LabelBench() : packets(1 << 22, 0) {
        device.Create();
        Vantor::RenderManagerParams params;
        params.textureTableSize = 4;
        params.samplerPoolSize = 4;
        Vantor::RenderManager::GetInstance().Initialize(params);
        const std::vector<uint8_t> bytes = ::Velk::Tools::SampleMainFont().Write();
        for (Velk::BitmapFont* font : {&Velk::GetMainFont(), &Velk::GetRubyFont()}) {
            font->Parse(bytes.data(), bytes.size(), -15, -9);
            font->SetPageTexture(MakePage());
        }
        savedLanguage = Velk::MessageTable::GetInstance().language;
        Velk::MessageTable::GetInstance().language = static_cast<int32_t>(Velk::Language::English);
        shaders = std::make_unique<Vantor::GameShaderPack>(files);
        auto owned = std::make_unique<Vantor::FixedCommandWriter>();
        owned->SetBuffers(packets.data(), nullptr);
        writer = owned.get();
        context.commandContext.AttachWriter(std::move(owned));
        for (int i = 0; i < kLabels; ++i) {
            char name[32];
            std::snprintf(name, sizeof(name), "Bench::%03d", i);
            const float position[4] = {static_cast<float>(40 + (i % 10) * 120), static_cast<float>(40 + (i / 10) * 32),
                                       0.0f, 0.0f};
            const int32_t style = i % Velk::TextStyleTable::kRowCount;
            labels.SetLabelStyled(name, "Label text " + std::to_string(i), 0, position, style, 1.0f,
                                  static_cast<float>(i % 3) * 0.5f, 1.0f, 0.25f);
        }
    }
    ~LabelBench() {
        context.commandContext.Release();
        shaders.reset();
        Velk::MessageTable::GetInstance().language = savedLanguage;
        Velk::GetMainFont().Release();
        Velk::GetRubyFont().Release();
        Vantor::RenderManager::GetInstance().Shutdown();
        objects.Shutdown();
    }

    Vantor::PublishedTestDevice device;
    Vantor::GpuObjectManager objects;
    NoShaderFiles files;
    std::unique_ptr<Vantor::GameShaderPack> shaders;
    std::vector<uint64_t> packets;
    Vantor::FixedCommandWriter* writer = nullptr;
    Vantor::Kestra::EmDrawContext context;
    Velk::Menu::TextLabelRegistry labels;
    int32_t savedLanguage = 0;
};

void BM_DirectLayoutDraw(benchmark::State& state) {
    LabelBench bench;
    // The same draws in the registry's order, with the entries' own values.
    std::vector<const Velk::Menu::TextLabelEntry*> entries;
    for (int i = 0; i < kLabels; ++i) {
        char name[32];
        std::snprintf(name, sizeof(name), "Bench::%03d", i);
        entries.push_back(bench.labels.Find(name));
    }
    Velk::BitmapFont& main = Velk::GetMainFont();
    Velk::BitmapFont& ruby = Velk::GetRubyFont();
    Velk::TextLayout layout;
    const auto start = Clock::now();
    for (auto _ : state) {
        bench.writer->Reset();
        main.BeginDraw(bench.context, true, true, Velk::BitmapFont::kTechniqueMultiChannel, true, true);
        for (const Velk::Menu::TextLabelEntry* entry : entries) {
            layout.Clear();
            layout.flags = 0;
            layout.wrapWidth = entry->wrapWidth;
            layout.maxWidth = entry->maxWidth;
            layout.SetText(&main, entry->text, &ruby, false);
            const float colour[4] = {entry->colour[3], entry->colour[0], entry->colour[1], entry->colour[2]};
            layout.DrawAligned(entry->alignment, &bench.context, entry->position, entry->glyphSize, entry->advance,
                               entry->rubySize, entry->rubyOffset, entry->linePitch, colour, false);
        }
        benchmark::DoNotOptimize(bench.packets.data());
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (state.iterations() > 0) {
        g_directSeconds = seconds / static_cast<double>(state.iterations());
    }
    state.SetItemsProcessed(state.iterations() * kLabels);
}
BENCHMARK(BM_DirectLayoutDraw);

void BM_RegistryDraw(benchmark::State& state) {
    LabelBench bench;
    const auto start = Clock::now();
    for (auto _ : state) {
        bench.writer->Reset();
        bench.labels.Draw(bench.context, 0);
        benchmark::DoNotOptimize(bench.packets.data());
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (state.iterations() > 0 && g_directSeconds > 0.0) {
        state.counters["ratio"] = seconds / static_cast<double>(state.iterations()) / g_directSeconds;
    }
    state.SetItemsProcessed(state.iterations() * kLabels);
}
BENCHMARK(BM_RegistryDraw);

} // namespace
