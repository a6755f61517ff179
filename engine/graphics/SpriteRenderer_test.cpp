#include "engine/graphics/SpriteRenderer.h"

#include "engine/graphics/HandleTable.h"
#include "engine/graphics/ShaderTable.h"
#include "engine/graphics/TechniqueRegistry.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

namespace Vantor {
namespace {

void ExpectStatistics(const SpriteRenderer& renderer, const int32_t (&expected)[9]) {
    SpriteStatistics s;
    renderer.GetStatistics(&s);
    const int32_t actual[9] = {s.emitterCapacity,        s.nodeCapacity,     s.listNodeCapacity, s.drawListCapacity,
                               s.transformStackCapacity, s.pointerTableSize, s.emittersInUse,    s.nodesInUse,
                               s.listNodesInUse};
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(expected[i], actual[i]) << "field " << i;
    }
}

TEST(SpriteRendererTest, InitializeSizesEveryPoolFromTheGivenOrTheDefaultSizes) {
    SpriteRenderer renderer;
    EXPECT_EQ(0, renderer.IsInitialized());
    EXPECT_EQ(0, renderer.Initialize(nullptr));
    EXPECT_EQ(1, renderer.IsInitialized());
    ExpectStatistics(renderer, {1024, 1024, 256, 256, 32, 256, 0, 0, 0});

    const SpritePoolSizes sizes{5120, 5120, 1280, 1280, 160, 1280};
    renderer.Initialize(&sizes);
    ExpectStatistics(renderer, {5120, 5120, 1280, 1280, 160, 1280, 0, 0, 0});
    EXPECT_EQ(1, renderer.IsSamplerTableReady());
    EXPECT_EQ(GpuHandle::kNone, renderer.GetSampler(16));
    EXPECT_EQ(nullptr, renderer.GetPointer(1279));

    renderer.Finalize();
    EXPECT_EQ(0, renderer.IsInitialized());
    EXPECT_EQ(0, renderer.IsSamplerTableReady());
    ExpectStatistics(renderer, {0, 0, 0, 0, 0, 0, 0, 0, 0});
    // Restartable.
    renderer.Initialize(&sizes);
    ExpectStatistics(renderer, {5120, 5120, 1280, 1280, 160, 1280, 0, 0, 0});
}

TEST(SpriteRendererTest, APoolHandsOutDistinctItemsUntilFullAndTakesThemBack) {
    SpritePool pool(SpriteRenderer::kNodeBytes);
    ASSERT_TRUE(pool.Reset(3));
    std::set<void*> items;
    for (int i = 0; i < 3; ++i) {
        void* item = pool.Take();
        ASSERT_NE(nullptr, item);
        EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(item) % 16);
        items.insert(item);
    }
    EXPECT_EQ(3u, items.size());
    EXPECT_EQ(nullptr, pool.Take()); // full
    EXPECT_EQ(3, pool.GetHighWater());
    void* given = *items.begin();
    pool.Give(given);
    pool.Give(given);   // already back: ignored
    pool.Give(nullptr); // ignored
    int local = 0;
    pool.Give(&local); // not of this pool: ignored
    EXPECT_EQ(2, pool.GetInUseCount());
    EXPECT_EQ(3, pool.GetHighWater());
    EXPECT_EQ(given, pool.Take());
}

TEST(SpriteRendererTest, GetEmitterAnswersOnlyForItemsInUse) {
    SpriteRenderer renderer;
    const SpritePoolSizes sizes{4, 1, 1, 1, 1, 1};
    renderer.Initialize(&sizes);
    void* first = renderer.GetEmitterPool().Take();
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(first, renderer.GetEmitter(0));
    EXPECT_EQ(nullptr, renderer.GetEmitter(1));
    EXPECT_EQ(nullptr, renderer.GetEmitter(4));
    EXPECT_EQ(nullptr, renderer.GetEmitter(-1));
    renderer.GetEmitterPool().Give(first);
    EXPECT_EQ(nullptr, renderer.GetEmitter(0));
}

TEST(SpriteRendererTest, TheDrawListRefusesEmittersBeyondItsCapacity) {
    SpriteRenderer renderer;
    const SpritePoolSizes sizes{1, 1, 1, 2, 1, 1};
    renderer.Initialize(&sizes);
    int a = 0, b = 0, c = 0;
    EXPECT_TRUE(renderer.AddItem(&a));
    EXPECT_TRUE(renderer.AddItem(&b));
    EXPECT_FALSE(renderer.AddItem(&c));
    EXPECT_EQ(2, renderer.GetItemCount());
    renderer.ClearItems();
    EXPECT_EQ(0, renderer.GetItemCount());
}

TEST(SpriteRendererTest, PointerTableIgnoresIndicesOutsideIt) {
    SpriteRenderer renderer;
    const SpritePoolSizes sizes{1, 1, 1, 1, 1, 2};
    renderer.Initialize(&sizes);
    int value = 0;
    renderer.SetPointer(1, &value);
    renderer.SetPointer(2, &value);
    renderer.SetPointer(-1, &value);
    EXPECT_EQ(&value, renderer.GetPointer(1));
    EXPECT_EQ(nullptr, renderer.GetPointer(2));
    EXPECT_EQ(nullptr, renderer.GetPointer(-1));
}

TEST(SpriteRendererTest, UnsetTechniqueIdsAreLookedUpEachTimeWithoutBeingStored) {
    VertexShaderTable& vertex = VertexShaderTable::GetInstance();
    PixelShaderTable& pixel = PixelShaderTable::GetInstance();
    TechniqueRegistry& registry = TechniqueRegistry::GetInstance();
    vertex.Initialize();
    pixel.Initialize();
    registry.Initialize();
    vertex.AddEntry(nullptr, "Sprite_VS", 0);
    pixel.AddEntry(nullptr, "Sprite_PS", 0);
    pixel.AddEntry(nullptr, "SpriteLine_PS", 0);

    SpriteRenderer renderer;
    renderer.Initialize(nullptr);
    EXPECT_EQ(-1, renderer.GetTechnique(0));
    ASSERT_EQ(0, registry.AddTechnique("Dummy Sprite_VS Sprite_PS"));
    ASSERT_EQ(0, registry.AddTechnique("Sprite Sprite_VS Sprite_PS"));
    EXPECT_EQ(1, renderer.GetTechnique(0));
    EXPECT_EQ(-1, renderer.GetTechnique(2));
    ASSERT_EQ(0, registry.AddTechnique("SpriteLine Sprite_VS SpriteLine_PS"));
    EXPECT_EQ(2, renderer.GetTechnique(2)); // not cached: the later lookup sees the new technique
    renderer.SetTechnique(7, 2);
    EXPECT_EQ(7, renderer.GetTechnique(2));

    registry.ClearTechniques();
    vertex.ClearTable();
    pixel.ClearTable();
}

} // namespace
} // namespace Vantor
