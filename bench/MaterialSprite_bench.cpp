// Speed of binding materials and flushing the sprite draw list.
//
// Material::Apply with all 105 parameter kinds against writing the same constant packets with
// precomputed values through the packet sink (goal: under 2x). The sprite renderer's DrawItems of
// 1,280 emitters in runs of 8 (consecutive runs differing in texture only; each run one BindChanges
// and one strip) against copying the emitters' vertices into command memory (goal: under 3x).

#include "engine/graphics/CommandWriter.h"
#include "engine/graphics/DrawContext.h"
#include "engine/graphics/GpuObject.h"
#include "engine/graphics/MaterialParam.h"
#include "engine/graphics/MaterialSet.h"
#include "engine/graphics/RenderCommand.h"
#include "engine/graphics/SpriteMaterial.h"
#include "engine/graphics/SpriteRenderer.h"
#include "engine/graphics/tests/support/ConstantUploads.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

using Vantor::CommandBlockEntry;
using Vantor::FixedCommandWriter;

// A draw context recording into a plain word array that each iteration rewinds.
struct BenchContext {
    explicit BenchContext(size_t words) : packets(words, 0), blocks(64) {
        auto owned = std::make_unique<FixedCommandWriter>();
        owned->SetBuffers(packets.data(), blocks.data());
        writer = owned.get();
        draw.commandContext.AttachWriter(std::move(owned));
    }
    ~BenchContext() { draw.commandContext.Release(); }

    std::vector<uint64_t> packets;
    std::vector<CommandBlockEntry> blocks;
    FixedCommandWriter* writer = nullptr;
    Vantor::Kestra::EmDrawContext draw;
};

constexpr uint32_t kEveryKind[6] = {0x3FFu, 0x3FFFFFu, 0xFFFFFFFFu, 0x1Fu, 0xFFFFFFFFu, 0xFu};

void MaterialApplyAllKinds(benchmark::State& state) {
    Vantor::InitSceneParamPool(10);
    Vantor::InitValueParamPool(10);
    {
        auto material = std::make_unique<Vantor::Material>();
        std::memcpy(material->masks, kEveryKind, sizeof(kEveryKind));
        material->params.Build(material->masks);
        BenchContext context(1 << 16);
        for (auto _ : state) {
            context.writer->Reset();
            material->Apply(context.draw);
            benchmark::DoNotOptimize(context.writer->PacketPosition());
        }
        state.SetItemsProcessed(state.iterations());
    }
    Vantor::DestroySceneParamPool();
    Vantor::DestroyValueParamPool();
}
BENCHMARK(MaterialApplyAllKinds);

void PrecomputedConstantPackets(benchmark::State& state) {
    using Vantor::TestSupport::ConstantUpload;
    Vantor::InitSceneParamPool(10);
    Vantor::InitValueParamPool(10);
    std::vector<ConstantUpload> uploads;
    {
        auto material = std::make_unique<Vantor::Material>();
        std::memcpy(material->masks, kEveryKind, sizeof(kEveryKind));
        material->params.Build(material->masks);
        BenchContext capture(1 << 16);
        material->Apply(capture.draw);
        uploads = Vantor::TestSupport::DecodeConstantUploads(capture.packets.data());
    }
    {
        BenchContext context(1 << 16);
        const Vantor::PacketSink& sink = context.draw.commandContext.GetSink();
        for (auto _ : state) {
            context.writer->Reset();
            for (const ConstantUpload& upload : uploads) {
                switch (upload.stage) {
                case ConstantUpload::Vertex: sink.SetVertexConstants(upload.reg, upload.floats.data(), upload.count); break;
                case ConstantUpload::Pixel: sink.SetPixelConstants(upload.reg, upload.floats.data(), upload.count); break;
                case ConstantUpload::VertexInt:
                    sink.SetVertexIntConstants(upload.reg, upload.ints.data(), upload.count);
                    break;
                default: break;
                }
            }
            benchmark::DoNotOptimize(context.writer->PacketPosition());
        }
        state.SetItemsProcessed(state.iterations());
    }
    Vantor::DestroySceneParamPool();
    Vantor::DestroyValueParamPool();
}
BENCHMARK(PrecomputedConstantPackets);

// ---- sprite draw list ----

class BenchTexture final : public Vantor::GpuObject {
public:
    BenchTexture() : GpuObject(Vantor::GpuObjectKind::Texture) {}
};

class BenchSprite final : public Vantor::SpriteDrawItem {
public:
    const Vantor::SpriteMaterial& GetDrawState() const override { return material; }
    const Vantor::SpriteVertex* GetVertices() const override { return vertices; }
    bool DrawsItself() const override { return false; }
    void DrawSelf(Vantor::Kestra::EmDrawContext&) override {}
    int64_t GetFirstKey() const override { return 0; }
    int64_t GetSecondKey() const override { return 0; }

    Vantor::SpriteMaterial material;
    Vantor::SpriteVertex vertices[4];
};

constexpr int kSprites = 1280;
constexpr int kRun = 8;

struct BenchSprites {
    BenchSprites() : items(kSprites), textures(kSprites / kRun), slots(kSprites / kRun) {
        for (size_t r = 0; r < textures.size(); ++r) {
            textures[r] = new BenchTexture();
            slots[r] = textures[r];
        }
        for (int i = 0; i < kSprites; ++i) {
            items[static_cast<size_t>(i)].material.texture = &slots[static_cast<size_t>(i / kRun)];
            for (int v = 0; v < 4; ++v) {
                items[static_cast<size_t>(i)].vertices[v].x = static_cast<float>(i + v);
            }
        }
    }
    // The packets hold references the benchmark never executes: the textures are left to the
    // process exit on purpose.
    std::vector<BenchSprite> items;
    std::vector<BenchTexture*> textures;
    std::vector<Vantor::GpuObject*> slots;
};

void SpriteDrawItemsInRuns(benchmark::State& state) {
    Vantor::SpriteRenderer& renderer = Vantor::SpriteRenderer::GetInstance();
    Vantor::SpritePoolSizes sizes;
    sizes.drawList = kSprites;
    renderer.Initialize(&sizes);
    BenchSprites sprites;
    BenchContext context(1 << 19);
    for (auto _ : state) {
        context.writer->Reset();
        for (BenchSprite& item : sprites.items) {
            renderer.AddItem(&item);
        }
        renderer.DrawItems(context.draw);
        benchmark::DoNotOptimize(context.writer->PacketPosition());
    }
    state.SetItemsProcessed(state.iterations() * kSprites);
    renderer.Finalize();
}
BENCHMARK(SpriteDrawItemsInRuns);

void SpriteVertexCopy(benchmark::State& state) {
    BenchSprites sprites;
    BenchContext context(1 << 19);
    for (auto _ : state) {
        context.writer->Reset();
        for (const BenchSprite& item : sprites.items) {
            void* memory = context.writer->AllocateAligned(sizeof(item.vertices), 16);
            std::memcpy(memory, item.vertices, sizeof(item.vertices));
        }
        benchmark::DoNotOptimize(context.writer->PacketPosition());
    }
    state.SetItemsProcessed(state.iterations() * kSprites);
}
BENCHMARK(SpriteVertexCopy);

} // namespace
