// Speed of text drawing: BitmapFont::DrawText of a 2,000-character line against writing the same
// quads straight into a glyph batch (goal: under 3x). Both record into a fixed command buffer that
// is reset every iteration.

#include "engine/graphics/CommandWriter.h"
#include "engine/graphics/DrawContext.h"
#include "engine/graphics/GpuObjectManager.h"
#include "engine/graphics/NativeDeviceTestSupport.h"
#include "engine/graphics/RenderManager.h"
#include "engine/graphics/Texture.h"
#include "game/resource/BitmapFont.h"
#include "game/resource/GlyphBatch.h"
#include "tools/DdsImageWriter.h"
#include "tools/SampleText.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kTextBenchCharacters = 2000;

// The render manager over the gpu stand-in, a font with a page and a recording context.
struct TextBenchSetup {
    TextBenchSetup() : packets(1 << 20, 0) {
        device.Create();
        Vantor::RenderManagerParams params;
        params.textureTableSize = 4;
        params.samplerPoolSize = 4;
        Vantor::RenderManager::GetInstance().Initialize(params);
        font = std::make_unique<Vantor::Velk::BitmapFont>();
        const std::vector<uint8_t> bytes = Velk::Tools::SampleMainFont().Write();
        font->Parse(bytes.data(), bytes.size(), -15, -9);
        const std::vector<uint8_t> image = Velk::Tools::BuildDdsImage(512, 256, 0xFFFFFFFFu);
        Vantor::TextureDescription description;
        description.data = image.data();
        description.size = static_cast<uint32_t>(image.size());
        Vantor::Texture* page = Vantor::Texture::Create(description);
        if (page != nullptr) {
            ++page->refCount;
        }
        font->SetPageTexture(page);
        auto owned = std::make_unique<Vantor::FixedCommandWriter>();
        owned->SetBuffers(packets.data(), nullptr);
        writer = owned.get();
        context.commandContext.AttachWriter(std::move(owned));
        for (int i = 0; i < kTextBenchCharacters; ++i) {
            text.push_back(static_cast<char>('A' + i % 26));
        }
    }
    ~TextBenchSetup() {
        context.commandContext.Release();
        font.reset();
        Vantor::RenderManager::GetInstance().Shutdown();
        objects.Shutdown();
    }

    Vantor::PublishedTestDevice device;
    Vantor::GpuObjectManager objects;
    std::unique_ptr<Vantor::Velk::BitmapFont> font;
    std::vector<uint64_t> packets;
    Vantor::FixedCommandWriter* writer = nullptr;
    Vantor::Kestra::EmDrawContext context;
    std::string text;
};

void BM_BitmapFontDrawText(benchmark::State& state) {
    TextBenchSetup setup;
    for (auto _ : state) {
        setup.writer->Reset();
        setup.font->DrawText(&setup.context, 0.0f, 100.0f, 0.0f, setup.text.c_str(), 0, 0.0f, 0.0f, 1.0f);
        benchmark::DoNotOptimize(setup.packets.data());
    }
    state.SetItemsProcessed(state.iterations() * kTextBenchCharacters);
}
BENCHMARK(BM_BitmapFontDrawText);

void BM_GlyphQuadsStraightIntoTheBatch(benchmark::State& state) {
    TextBenchSetup setup;
    Vantor::Velk::GlyphBatch batch;
    const Vantor::Velk::FontGlyph& glyph = *setup.font->FindGlyph('A');
    for (auto _ : state) {
        setup.writer->Reset();
        batch.Reset(&setup.context);
        float x = 0.0f;
        for (int i = 0; i < kTextBenchCharacters; ++i) {
            batch.colour = 0xFFFFFFFFu;
            batch.channelMask = glyph.channelMask;
            const float left = x + glyph.xOffset;
            const float right = left + glyph.width;
            const float top = 100.0f + glyph.yOffset;
            const float bottom = top + glyph.height;
            const float corners[4][4] = {{right, top, 0.1f, 0.0f}, {right, bottom, 0.1f, 0.1f},
                                         {left, bottom, 0.0f, 0.1f}, {left, top, 0.0f, 0.0f}};
            for (const auto& corner : corners) {
                batch.u = corner[2];
                batch.v = corner[3];
                batch.AddVertex(corner[0], corner[1], 0.0f);
            }
            x += glyph.xAdvance;
        }
        batch.Flush();
        benchmark::DoNotOptimize(setup.packets.data());
    }
    state.SetItemsProcessed(state.iterations() * kTextBenchCharacters);
}
BENCHMARK(BM_GlyphQuadsStraightIntoTheBatch);

} // namespace
