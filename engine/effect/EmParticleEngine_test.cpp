#include "engine/effect/EmParticleEngine.h"

#include "engine/core/Heap.h"
#include "engine/effect/EmPtclTestSupport.h"
#include "engine/graphics/DrawContext.h"
#include "engine/graphics/MaterialSet.h"

#include <gtest/gtest.h>

#include <cmath>

#include <thread>

namespace Vantor::Kestra {
namespace {

using Testing::ClearPtclLog;
using Testing::MakeNode;
using Testing::PtclLogged;
using Testing::PtclTexts;
using Testing::SmallDesc;
using Testing::TestImage;
using Velk::Tools::EmpImageWriter;
using Velk::Tools::EmpNode;

// A looping root null: it never finishes on its own.
EmpImageWriter EngineTestLoopingNull() {
    EmpImageWriter writer;
    EmpNode root = MakeNode("root", 0, 10);
    root.flags = 0x2;
    writer.roots.push_back(root);
    return writer;
}

// A particle node under a null: two texture positions, the first empty.
EmpImageWriter EngineTestParticleImage(int16_t materialIndex) {
    EmpImageWriter writer;
    EmpNode root = MakeNode("root", 0, 30);
    EmpNode particle = MakeNode("spark", 512, 10);
    particle.materialIndex = materialIndex;
    particle.textureUsed = {false, true};
    particle.textures.resize(1);
    root.children.push_back(particle);
    writer.roots.push_back(root);
    return writer;
}

// A material set with n slots.
struct EngineTestMaterials {
    MaterialSet* set = MaterialSet::Create();
    explicit EngineTestMaterials(int n) {
        for (int i = 0; i < n; ++i) {
            set->AddSlot("m", 0);
        }
    }
    ~EngineTestMaterials() { MaterialSet::Release(set); }
};

class EmParticleEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClearPtclLog();
        ASSERT_EQ(m_engine.Create(&m_desc, nullptr), 1);
    }
    EmEngineDesc m_desc = SmallDesc();
    EmParticleEngine m_engine;
};

// ---- manager and creation -----------------------------------------------------------------------

TEST(EmParticleEngineManagerTest, FailedCreateStaysListedAndAllocationFailureGivesNull) {
    ClearPtclLog();
    EmParticleEngineManager& manager = EmParticleEngineManager::GetInstance();
    EmEngineDesc desc = SmallDesc();
    desc.instanceCount = 0;
    EmParticleEngine* engine = manager.CreateEngine("EngineTestBroken", &desc, nullptr);
    ASSERT_NE(engine, nullptr);
    const std::vector<std::string> texts = PtclTexts();
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(texts[texts.size() - 2], "Create Engine");
    EXPECT_EQ(texts.back(), "File(sdk/src/Kestra/EmParticleEngine) : 93");
    EXPECT_EQ(engine->IsCreated(), 0);
    EXPECT_EQ(manager.FindEngine("EngineTestBroken"), engine);
    EXPECT_EQ(manager.FindEngine("enginetestbroken"), nullptr);
    EXPECT_EQ(manager.GetEngine(-1), nullptr);
    manager.DestroyEngine(engine);
    EXPECT_EQ(manager.FindEngine("EngineTestBroken"), nullptr);
    manager.DestroyEngine(engine); // no longer listed: nothing happens

    const uint32_t before = manager.GetEngineCount();
    HeapFaults::FailNextAllocations(1);
    EXPECT_EQ(manager.CreateEngine("EngineTestNoMemory", &desc, nullptr), nullptr);
    EXPECT_EQ(manager.GetEngineCount(), before);
}

TEST(EmParticleEngineManagerTest, GameCapacitiesAndFirstZeroFieldLines) {
    EmParticleEngine engine;
    EXPECT_EQ(engine.Create(&kGameEngineDesc, nullptr), 1);
    EmEngineDesc capacity;
    EXPECT_EQ(engine.GetPoolCapacity(&capacity), 12288u);
    EXPECT_EQ(capacity.effectCount, 1024u);
    EXPECT_EQ(capacity.runtimeCount, 5072u);
    EXPECT_EQ(capacity.instanceCount, 12288u);
    EXPECT_EQ(capacity.textureCount, 12288u);
    EXPECT_EQ(capacity.fieldCount, 12096u);
    EXPECT_EQ(capacity.placementCount, 12288u);
    engine.Destroy();
    EXPECT_EQ(engine.IsCreated(), 0);

    struct Case {
        int field;
        int line;
    };
    for (const Case c : {Case{0, 91}, Case{1, 92}, Case{2, 93}, Case{3, 94}}) {
        ClearPtclLog();
        EmEngineDesc desc = SmallDesc();
        uint32_t* fields[] = {&desc.effectCount, &desc.runtimeCount, &desc.instanceCount, &desc.textureCount};
        *fields[c.field] = 0;
        EXPECT_EQ(engine.Create(&desc, nullptr), 0);
        EXPECT_EQ(PtclTexts().back(), "File(sdk/src/Kestra/EmParticleEngine) : " + std::to_string(c.line));
    }
    EmEngineDesc noFields = SmallDesc();
    noFields.fieldCount = 0;
    noFields.placementCount = 0;
    EXPECT_EQ(engine.Create(&noFields, nullptr), 1);
}

TEST(EmParticleEngineManagerTest, SuppliedBlockIsCarvedInOrderAndNoPoolOwnsMemory) {
    EmParticleEngine engine;
    const EmEngineDesc desc = SmallDesc();
    const uint64_t size = engine.GetRequiredMemorySize(&desc);
    uint64_t expected = 0;
    for (int pool = 0; pool < kPoolCount; ++pool) {
        expected += EmPtclFactory::PoolCount(desc, pool) * (EmPtclPool::SlotSize(EmPtclFactory::ObjectSize(pool)) + 8);
    }
    EXPECT_EQ(size, expected);
    std::vector<uint8_t> block(size + 1, 0xAB);
    ASSERT_EQ(engine.Create(&desc, block.data()), 1);
    // Effects come first in the block, runtimes right after them.
    TestImage image(EngineTestLoopingNull());
    EmParticle* effect = engine.CreateEffect(image.get(), nullptr, 0, 1.0f);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(reinterpret_cast<uint8_t*>(effect), block.data());
    const uint64_t effectPool = EmPtclPool::RequiredBytes(desc.effectCount, EmPtclFactory::ObjectSize(kPoolEffects));
    EXPECT_EQ(reinterpret_cast<uint8_t*>(ListItem<EmPtclRuntime>(effect->runtimes.First())), block.data() + effectPool);
    engine.DestroyEffect(effect);
    engine.Destroy();
    EXPECT_EQ(block.back(), 0xAB); // nothing written past the block
}

// ---- registry ------------------------------------------------------------------------------------

TEST_F(EmParticleEngineTest, RegistryKeepsTheFirstEntryAndOneUnregisterRemovesIt) {
    EngineTestMaterials materials(2);
    TestImage image(EngineTestParticleImage(1));
    m_engine.RegisterResource(1, materials.set, image.get());
    const EmPtclSlotArray* slots = m_engine.FindResource(materials.set, image.get());
    ASSERT_NE(slots, nullptr);
    EXPECT_EQ(slots->slots, std::vector<int32_t>{0}); // the zero first entry records no slot
    m_engine.RegisterResource(1, materials.set, image.get());
    EXPECT_EQ(m_engine.FindResource(materials.set, image.get()), slots);
    EXPECT_EQ(m_engine.GetTextureTable().Used(), 1);
    EXPECT_EQ(m_engine.GetResourceCount(), 1u);
    m_engine.UnregisterResource(materials.set, image.get());
    EXPECT_EQ(m_engine.FindResource(materials.set, image.get()), nullptr);
    EXPECT_EQ(m_engine.GetTextureTable().Used(), 0);
    EXPECT_EQ(m_engine.GetFactory().Pool(kPoolTextureObjects).Used(), 0u);
    ClearPtclLog();
    m_engine.UnregisterResource(materials.set, image.get());
    EXPECT_TRUE(PtclLogged("EmParticleEngine) : 435"));
}

TEST_F(EmParticleEngineTest, RegistryTypesAndMaterialRange) {
    EngineTestMaterials materials(1);
    TestImage outOfRange(EngineTestParticleImage(1)); // index 1 of a one-material set
    m_engine.RegisterResource(1, materials.set, outOfRange.get());
    ASSERT_NE(m_engine.FindResource(materials.set, outOfRange.get()), nullptr);
    EXPECT_TRUE(m_engine.FindResource(materials.set, outOfRange.get())->slots.empty());
    EXPECT_EQ(m_engine.GetFactory().Pool(kPoolTextureObjects).Used(), 0u);

    TestImage typeTwo(EngineTestParticleImage(0));
    m_engine.RegisterResource(2, materials.set, typeTwo.get());
    EXPECT_EQ(m_engine.FindResource(materials.set, typeTwo.get()), nullptr);
    EXPECT_NE(m_engine.FindResource(nullptr, typeTwo.get()), nullptr); // the set is ignored

    struct Case {
        int type;
        MaterialSet* set;
        bool nullData;
        int line;
    };
    for (const Case c :
         {Case{1, materials.set, true, 395}, Case{0, materials.set, false, 396}, Case{1, nullptr, false, 398}}) {
        ClearPtclLog();
        m_engine.RegisterResource(c.type, c.set, c.nullData ? nullptr : typeTwo.get());
        EXPECT_EQ(PtclTexts().back(), "File(sdk/src/Kestra/EmParticleEngine) : " + std::to_string(c.line));
    }
}

TEST_F(EmParticleEngineTest, RegistryRefusesMoreThanItsCapacityAndLiveEffectsKeepTheirSlots) {
    std::vector<std::unique_ptr<TestImage>> images;
    for (uint32_t i = 0; i < m_desc.textureCount + 1; ++i) {
        images.push_back(std::make_unique<TestImage>(EngineTestLoopingNull()));
        m_engine.RegisterResource(2, nullptr, images.back()->get());
    }
    EXPECT_EQ(m_engine.GetResourceCount(), m_desc.textureCount);
    EXPECT_TRUE(PtclLogged("registry is full"));

    EngineTestMaterials materials(1);
    TestImage image(EngineTestParticleImage(0));
    m_engine.UnregisterAll();
    m_engine.RegisterResource(1, materials.set, image.get());
    EmParticle* effect = m_engine.CreateEffect(image.get(), materials.set, 0, 1.0f);
    ASSERT_NE(effect, nullptr);
    ASSERT_NE(effect->slots, nullptr);
    m_engine.UnregisterResource(materials.set, image.get());
    EXPECT_TRUE(effect->slots->released); // still readable, reads as empty
    EXPECT_EQ(effect->slots->slots, std::vector<int32_t>{-1});
    m_engine.DestroyEffect(effect);
}

TEST_F(EmParticleEngineTest, UnregisteredImageStillCreatesAnEffect) {
    TestImage image(EngineTestLoopingNull());
    EmParticle* effect = m_engine.CreateEffect(image.get(), nullptr, 0, 1.0f);
    ASSERT_NE(effect, nullptr);
    EXPECT_TRUE(PtclLogged("EmParticleEngine) : 195"));
    EXPECT_EQ(effect->slots, nullptr);
    m_engine.DestroyEffect(effect);
}

// ---- groups and destruction ----------------------------------------------------------------------

TEST_F(EmParticleEngineTest, DestroyGroupModes) {
    TestImage image(EngineTestLoopingNull());
    const uint32_t ids[] = {0x00010005u, 0x00020000u, 0x00000007u, 0x00010000u};
    struct Case {
        uint32_t group;
        int mode;
        std::vector<uint32_t> left;
    };
    const Case cases[] = {{0x00010000u, 0, {0x00020000u}},
                          {0x00010000u, 1, {0x00010005u, 0x00020000u, 0x00000007u}},
                          {0x00010000u, 2, {0x00010005u, 0x00020000u, 0x00000007u, 0x00010000u}},
                          {0u, 0, {}}};
    for (const Case& c : cases) {
        for (uint32_t id : ids) {
            ASSERT_NE(m_engine.CreateEffect(image.get(), nullptr, id, 1.0f), nullptr);
        }
        m_engine.DestroyGroup(c.group, c.mode);
        std::vector<uint32_t> left;
        for (const EmPtclLink* e = m_engine.GetActiveList().First(); !m_engine.GetActiveList().IsEnd(e); e = e->next) {
            left.push_back(static_cast<const EmParticle*>(e)->GetGroupId());
        }
        EXPECT_EQ(left, c.left) << "group " << c.group << " mode " << c.mode;
        m_engine.DestroyGroup(0, 0);
        EXPECT_EQ(m_engine.GetActiveCount(), 0u);
    }
}

TEST_F(EmParticleEngineTest, SecondDestroyAndForeignEffectsAreRefused) {
    TestImage image(EngineTestLoopingNull());
    EmParticle* effect = m_engine.CreateEffect(image.get(), nullptr, 0, 1.0f);
    ASSERT_NE(effect, nullptr);
    m_engine.DestroyEffect(effect);
    EmEngineDesc usage;
    EXPECT_EQ(m_engine.GetPoolUsage(&usage), 0u);
    EXPECT_EQ(usage.effectCount, 0u);
    ClearPtclLog();
    m_engine.DestroyEffect(effect);
    EXPECT_TRUE(PtclLogged("not a live effect"));
    EXPECT_EQ(m_engine.GetFactory().Pool(kPoolEffects).Used(), 0u);

    EmParticleEngine other;
    ASSERT_EQ(other.Create(&m_desc, nullptr), 1);
    EmParticle* foreign = other.CreateEffect(image.get(), nullptr, 0, 1.0f);
    m_engine.DestroyEffect(foreign);
    EXPECT_EQ(other.GetActiveCount(), 1u);
    other.DestroyEffect(foreign);
    // Two effects created afterwards are two different objects.
    EmParticle* a = m_engine.CreateEffect(image.get(), nullptr, 0, 1.0f);
    EmParticle* b = m_engine.CreateEffect(image.get(), nullptr, 0, 1.0f);
    EXPECT_NE(a, b);
}

TEST_F(EmParticleEngineTest, FrameRateAndSpeedInputsAreGuarded) {
    EXPECT_FLOAT_EQ(m_engine.GetFrameStep(), 1.0f / 60.0f);
    uint32_t bits;
    const float step = m_engine.GetFrameStep();
    std::memcpy(&bits, &step, 4);
    EXPECT_EQ(bits, 0x3C888889u);
    EXPECT_FLOAT_EQ(m_engine.SetFrameRate(0.0f), 1.0f / 60.0f);
    EXPECT_FLOAT_EQ(m_engine.SetFrameRate(std::nanf("")), 1.0f / 60.0f);
    EXPECT_FLOAT_EQ(m_engine.SetFrameRate(30.0f), 1.0f / 30.0f);
    TestImage image(EngineTestLoopingNull());
    EmParticle* effect = m_engine.CreateEffect(image.get(), nullptr, 0, 1.0f);
    effect->SetSpeed(std::nanf(""));
    EXPECT_EQ(effect->speed, 0);
    effect->SetSpeed(1.0e20f);
    EXPECT_EQ(effect->speed, INT32_MAX);
    effect->SetSpeed(0.5f);
    EXPECT_EQ(effect->speed, 0x8000);
}

TEST_F(EmParticleEngineTest, DrawCallsAnswerAndCheckTheirArguments) {
    TestImage image(EngineTestLoopingNull());
    EmParticle* effect = m_engine.CreateEffect(image.get(), nullptr, 0, 1.0f);
    EmDrawContext context;
    EXPECT_EQ(m_engine.DrawEffect(effect, &context), 0); // no draw groups
    EXPECT_EQ(m_engine.DrawEffect(nullptr, &context), 0);
    EXPECT_TRUE(PtclLogged("EmParticleEngine) : 313"));
    EXPECT_EQ(m_engine.DrawEffect(effect, nullptr), 0);
    EXPECT_TRUE(PtclLogged("EmParticleEngine) : 314"));
    EXPECT_EQ(m_engine.DrawGroup(&context, 0, 0), 0xFFFF);
    EXPECT_EQ(m_engine.DrawGroup(nullptr, 0, 0), 0);
    EXPECT_TRUE(PtclLogged("EmParticleEngine) : 338"));
}

TEST_F(EmParticleEngineTest, DrawGroupSortsEffectsByViewDepth) {
    TestImage image(EngineTestLoopingNull());
    EmParticle* near = m_engine.CreateEffect(image.get(), nullptr, 0, 1.0f);
    EmParticle* far = m_engine.CreateEffect(image.get(), nullptr, 0, 1.0f);
    EmParticle* middle = m_engine.CreateEffect(image.get(), nullptr, 0, 1.0f);
    Matrix44 m = Matrix44::Identity();
    m.m[3][2] = 1.0f;
    near->SetMatrix(m, 1);
    m.m[3][2] = 9.0f;
    far->SetMatrix(m, 1);
    m.m[3][2] = 5.0f;
    middle->SetMatrix(m, 1);
    EmDrawContext context;
    context.viewState.world = Matrix44::Identity();
    context.viewState.view = Matrix44::Identity();
    context.viewState.matrixDirty |= ViewDirty::kWorldView;
    m_engine.DrawGroup(&context, 0, 0);
    std::vector<EmParticle*> order;
    for (EmPtclLink* e = m_engine.GetActiveList().First(); !m_engine.GetActiveList().IsEnd(e); e = e->next) {
        order.push_back(static_cast<EmParticle*>(e));
    }
    EXPECT_EQ(order, (std::vector<EmParticle*>{far, middle, near}));
}

// A particle runtime that writes a fixed number of vertices.
class EngineTestDrawRuntime : public EmPtclParticleRuntime {
public:
    uint32_t GetVertexEstimate() const override { return 6; }
};

TEST_F(EmParticleEngineTest, DrawGroupsMergeIntoBatchesInAscendingGroupOrder) {
    EmpImageWriter writer;
    EmpNode three = MakeNode("three", 512, 10);
    three.drawGroup = 3;
    EmpNode one = MakeNode("one", 512, 10);
    one.drawGroup = 1;
    writer.roots.push_back(three);
    writer.roots.push_back(one);
    TestImage image(writer);
    EmParticle* effect = m_engine.CreateEffect(image.get(), nullptr, 0, 1.0f);
    ASSERT_NE(effect, nullptr);
    EngineTestDrawRuntime runtimes[2];
    runtimes[0].node = image.get()->FirstRoot();
    runtimes[1].node = Emp::NodeNextSibling(runtimes[0].node);
    EmPtclFactory& factory = m_engine.GetFactory();
    for (EngineTestDrawRuntime& runtime : runtimes) {
        EmPtclDrawNode* group = factory.CreateDrawEntry(nullptr);
        group->entries.Append(factory.CreateDrawEntry(&runtime));
        effect->drawGroups.Append(group);
    }
    effect->PrepareDraw();
    EXPECT_EQ(ListItem<EmPtclDrawNode>(effect->drawGroups.First())->vertexCount, 6u);
    EmDrawContext context;
    EXPECT_EQ(m_engine.DrawGroup(&context, 0, 0), 0xFFFF);
    const EmPtclList& batches = m_engine.GetBatchList();
    ASSERT_EQ(batches.Count(), 2u);
    std::vector<uint32_t> keys;
    for (const EmPtclLink* b = batches.First(); !batches.IsEnd(b); b = b->next) {
        const auto* batch = static_cast<const EmPtclDrawNode*>(b);
        const auto* entry = static_cast<const EmPtclDrawNode*>(batch->entries.First());
        keys.push_back(Emp::NodeDrawGroup(static_cast<const EmPtclRuntime*>(entry->payload)->node));
        EXPECT_EQ(batch->vertexCount, 6u);
    }
    EXPECT_EQ(keys, (std::vector<uint32_t>{1, 3}));
    // A finished runtime leaves its group at the next preparation.
    runtimes[0].flags |= kRuntimeFinished;
    effect->PrepareDraw();
    EXPECT_EQ(effect->drawGroups.Count(), 1u);
    m_engine.DestroyEffect(effect);
    EXPECT_EQ(factory.Pool(kPoolDrawNodes).Used(), 0u);
}

TEST_F(EmParticleEngineTest, ReusedEffectsShareTheSimulationAndForgetADestroyedSource) {
    m_engine.SetReuseEnabled(1);
    TestImage image(EngineTestLoopingNull());
    EmParticle* source = m_engine.CreateEffect(image.get(), nullptr, 0, 1.0f);
    EmParticle* clone = m_engine.CreateEffect(image.get(), nullptr, 5, 2.0f);
    ASSERT_NE(clone, nullptr);
    EXPECT_TRUE(clone->IsReused());
    EXPECT_EQ(clone->source, source);
    EXPECT_EQ(source->cloneCount, 1u);
    EmPtclInstance* instance =
        ListItem<EmPtclInstance>(ListItem<EmPtclRuntime>(source->runtimes.First())->instances.First());
    EXPECT_EQ(instance->placements.Count(), 2u);
    EXPECT_FALSE(clone->IsFinished());
    m_engine.DestroyEffect(source);
    EXPECT_EQ(clone->source, nullptr);
    EXPECT_TRUE(clone->IsFinished());
    clone->SetMatrix(Matrix44::Identity(), 1); // moves nothing, no crash
    m_engine.DestroyEffect(clone);
    EmEngineDesc usage;
    EXPECT_EQ(m_engine.GetPoolUsage(&usage), 0u);
    EXPECT_EQ(usage.effectCount, 0u);
}

TEST_F(EmParticleEngineTest, ADestroyedSourceLeavesTheReuseTableWhateverTheSwitchSays) {
    TestImage first(EngineTestLoopingNull());
    TestImage second(EngineTestLoopingNull());
    m_engine.SetReuseEnabled(1);
    EmParticle* a = m_engine.CreateEffect(first.get(), nullptr, 0, 1.0f);
    ASSERT_NE(a, nullptr);
    m_engine.SetReuseEnabled(0);
    m_engine.DestroyEffect(a);
    // Another image's effect takes the freed pool slot.
    EmParticle* b = m_engine.CreateEffect(second.get(), nullptr, 0, 1.0f);
    ASSERT_EQ(b, a);
    m_engine.SetReuseEnabled(1);
    EmParticle* fresh = m_engine.CreateEffect(first.get(), nullptr, 0, 1.0f);
    ASSERT_NE(fresh, nullptr);
    EXPECT_FALSE(fresh->IsReused());
    EXPECT_EQ(b->cloneCount, 0u);
    m_engine.DestroyEffect(fresh);
    m_engine.DestroyEffect(b);
}

// ---- no heap, threads ----------------------------------------------------------------------------

TEST_F(EmParticleEngineTest, EffectPathUsesNoHeap) {
    EmpImageWriter writer;
    EmpNode emitter = MakeNode("sphere", 257, 40);
    emitter.countBase = 2;
    emitter.speedBase = 1.0f;
    EmpNode child = MakeNode("child", 0, 5);
    Velk::Tools::EmpField jitter;
    jitter.type = 10;
    jitter.tracks.push_back({0, 0, 0, false, 0.0f, 1, {0}, {1.0f}, {}});
    jitter.tracks.push_back({1, 0, 0, false, 0.0f, 1, {0}, {2.0f}, {}});
    child.fields.push_back(jitter);
    emitter.children.push_back(child);
    writer.roots.push_back(emitter);
    TestImage image(writer);
    m_engine.RegisterResource(2, nullptr, image.get());
    HeapFaults::FailNextAllocations(1 << 30);
    EmParticle* effect = m_engine.CreateEffect(image.get(), nullptr, 0, 1.0f);
    bool everyUpdateRan = effect != nullptr;
    EmEngineDesc usage;
    uint32_t instancesWhilePlaying = 0;
    for (int i = 0; i < 100 && effect != nullptr; ++i) {
        m_engine.UpdateEffect(effect);
        m_engine.GetPoolUsage(&usage);
        instancesWhilePlaying = std::max(instancesWhilePlaying, usage.instanceCount);
    }
    m_engine.DestroyEffect(effect);
    HeapFaults::FailNextAllocations(0);
    EXPECT_TRUE(everyUpdateRan);
    EXPECT_GT(instancesWhilePlaying, 0u);
    EXPECT_EQ(m_engine.GetPoolUsage(&usage), 0u);
    EXPECT_EQ(usage.effectCount + usage.runtimeCount + usage.instanceCount + usage.fieldCount, 0u);
}

TEST_F(EmParticleEngineTest, TwoThreadsPlayTheirOwnEffects) {
    EmpImageWriter writer;
    EmpNode emitter = MakeNode("cone", 256, 20);
    emitter.countBase = 1;
    emitter.children.push_back(MakeNode("child", 0, 4));
    writer.roots.push_back(emitter);
    TestImage image(writer);
    auto play = [&]() {
        for (int round = 0; round < 20; ++round) {
            EmParticle* effect = m_engine.CreateEffect(image.get(), nullptr, 0, 1.0f);
            for (int i = 0; i < 30 && effect != nullptr; ++i) {
                m_engine.UpdateEffect(effect);
            }
            m_engine.DestroyEffect(effect);
        }
    };
    std::thread first(play);
    std::thread second(play);
    first.join();
    second.join();
    EmEngineDesc usage;
    EXPECT_EQ(m_engine.GetPoolUsage(&usage), 0u);
    EXPECT_EQ(usage.effectCount + usage.runtimeCount + usage.instanceCount, 0u);
}

} // namespace
} // namespace Vantor::Kestra
