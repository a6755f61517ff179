#include "engine/effect/EmPtclRuntime.h"

#include "engine/effect/EmPtclEmitter.h"
#include "engine/effect/EmPtclField.h"
#include "engine/effect/EmPtclTestSupport.h"
#include "engine/graphics/DebugShapes.h"
#include "engine/graphics/DrawContext.h"
#include "engine/graphics/DrawContextTestSupport.h"
#include "engine/graphics/RenderCommand.h"
#include "tools/SampleEffects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Vantor::Kestra {
namespace {

using Testing::ClearPtclLog;
using Testing::MakeNode;
using Testing::PtclLogged;
using Testing::SmallDesc;
using Testing::TestImage;
using Velk::Tools::EmpField;
using Velk::Tools::EmpImageWriter;
using Velk::Tools::EmpNode;
using Velk::Tools::EmpTrack;

constexpr int32_t kFrame = 0x10000;

EmPtclRuntime* RuntimeTestRoot(EmParticle* effect) {
    return ListItem<EmPtclRuntime>(effect->runtimes.First());
}

EmPtclRuntime* RuntimeTestChild(EmPtclRuntime* runtime, int index) {
    EmPtclLink* at = runtime->children.First();
    for (int i = 0; i < index; ++i) {
        at = at->next;
    }
    return ListItem<EmPtclRuntime>(at);
}

EmPtclInstance* RuntimeTestInstance(EmPtclRuntime* runtime, int index) {
    EmPtclLink* at = runtime->instances.First();
    for (int i = 0; i < index; ++i) {
        at = at->next;
    }
    return ListItem<EmPtclInstance>(at);
}

// A long-lived child null that only counts as spawned.
EmpNode RuntimeTestChildNull(int16_t maximum = 0, uint8_t delay = 0) {
    EmpNode child = MakeNode("child", 0, 1000);
    child.maxInstances = maximum;
    child.delayBase = delay;
    return child;
}

class EmPtclRuntimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClearPtclLog();
        ASSERT_EQ(m_engine.Create(&m_desc, nullptr), 1);
    }
    EmParticle* Play(const EmpImageWriter& writer) {
        m_images.push_back(std::make_unique<TestImage>(writer));
        EXPECT_TRUE(m_images.back()->get()->IsValid());
        return m_engine.CreateEffect(m_images.back()->get(), nullptr, 0, 1.0f);
    }
    EmEngineDesc m_desc = SmallDesc();
    EmParticleEngine m_engine;
    std::vector<std::unique_ptr<TestImage>> m_images;
};

// ---- instance life ------------------------------------------------------------------------------

TEST(EmPtclInstanceTest, LifeAdvanceAndLoop) {
    EmpImageWriter writer;
    writer.roots.push_back(MakeNode("plain", 0, 10));
    EmpNode looping = MakeNode("loop", 0, 10);
    looping.flags = 0x2;
    writer.roots.push_back(looping);
    TestImage image(writer);
    struct Case {
        int root;
        int steps;
        int32_t age;
        uint32_t state;
    };
    const Case cases[] = {{0, 9, 9 * kFrame, kInstanceAlive},
                          {0, 10, 10 * kFrame, kInstanceEnded},
                          {1, 10, 0, kInstanceAlive},
                          {1, 13, 3 * kFrame, kInstanceAlive}};
    for (const Case& c : cases) {
        const uint8_t* node = image.get()->FirstRoot();
        if (c.root == 1) {
            node = Emp::NodeNextSibling(node);
        }
        EmPtclInstance instance;
        RandomGenerator generator;
        EmPtclSpawnContext context;
        context.node = node;
        context.random.Bind(&generator);
        ASSERT_EQ(instance.Initialize(context, nullptr), 1);
        EXPECT_EQ(instance.state, kInstanceWaiting); // a root waits for its first update
        EXPECT_EQ(instance.life, 10 * kFrame);
        EmPtclUpdateContext update;
        update.step = kFrame;
        for (int i = 0; i < c.steps; ++i) {
            instance.Advance(update);
        }
        EXPECT_EQ(instance.age, c.age) << c.root << " " << c.steps;
        EXPECT_EQ(instance.state, c.state) << c.root << " " << c.steps;
    }
}

TEST(EmPtclInstanceTest, DelayLifeSumAndReciprocal) {
    EmpImageWriter writer;
    writer.roots.push_back(MakeNode("delayed", 0, 10));
    writer.roots.push_back(MakeNode("zero", 0, 0));
    writer.roots.push_back(MakeNode("huge", 0, 40000));
    writer.roots.push_back(MakeNode("one", 0, 1));
    TestImage image(writer);
    RandomGenerator generator;
    EmPtclSpawnContext context;
    context.random.Bind(&generator);
    const uint8_t* node = image.get()->FirstRoot();

    EmPtclInstance parent;
    EmPtclInstance delayed;
    context.node = node;
    context.startDelay = 3 * kFrame;
    ASSERT_EQ(delayed.Initialize(context, &parent), 1);
    EXPECT_EQ(delayed.state, kInstanceWaiting);
    EXPECT_EQ(delayed.age, -3 * kFrame);
    EmPtclUpdateContext update;
    for (int i = 0; i < 3; ++i) {
        delayed.Advance(update);
    }
    EXPECT_EQ(delayed.state, kInstanceAlive);
    EXPECT_EQ(delayed.age, 0);
    context.startDelay = 0;

    ClearPtclLog();
    EmPtclInstance zero;
    context.node = node = Emp::NodeNextSibling(node);
    zero.Initialize(context, nullptr);
    EXPECT_EQ(zero.life, 0);
    EXPECT_TRUE(PtclLogged("EmPtclRuntime) : 67"));

    ClearPtclLog();
    EmPtclInstance huge; // 40000 frames do not fit the 16-bit sum
    context.node = node = Emp::NodeNextSibling(node);
    huge.Initialize(context, nullptr);
    EXPECT_LE(huge.life, 0);
    EXPECT_TRUE(PtclLogged("EmPtclRuntime) : 67"));

    EmPtclInstance one;
    context.node = Emp::NodeNextSibling(node);
    one.Initialize(context, nullptr);
    EXPECT_EQ(one.lifeReciprocal, 0x10000);
}

// ---- tracks --------------------------------------------------------------------------------------

TEST(EmPtclMotionUtilTest, TrackLoopStepLinearAndIgnoredInterpolation) {
    struct Case {
        uint8_t interpolation;
        bool loop;
        std::vector<int16_t> frames;
        std::vector<float> values;
        float time;
        bool writes;
        float expected;
    };
    const Case cases[] = {
        {1, true, {0, 9}, {0.0f, 9.0f}, 25.5f, true, 7.5f}, // n = 9: 25.5 -> 7.5
        {1, false, {0, 9}, {0.0f, 9.0f}, 4.5f, true, 4.5f},
        {1, false, {0, 0}, {3.0f, 8.0f}, 0.5f, true, 3.0f},  // equal key frames: the first value
        {0, false, {0, 5}, {1.0f, 2.0f}, 4.9f, true, 1.0f},  // step
        {0, false, {0, 5}, {1.0f, 2.0f}, 30.0f, true, 2.0f}, // past the length: the last key
        {3, false, {0, 5}, {1.0f, 2.0f}, 1.0f, false, 0.0f}, // high nibble 3 writes nothing
    };
    for (const Case& c : cases) {
        EmpImageWriter writer;
        EmpNode node = MakeNode("tracked", 0, 10);
        // Every frame names the first key, so equal key frames pair key 0 with key 1.
        const std::vector<uint16_t> keys =
            c.frames[0] == c.frames[1] ? std::vector<uint16_t>(10, 0) : std::vector<uint16_t>{};
        node.tracks.push_back({4, 2, c.interpolation, c.loop, 0.0f, 10, c.frames, c.values, keys});
        writer.roots.push_back(node);
        TestImage image(writer);
        ASSERT_TRUE(image.get()->IsValid());
        Vector4 outputs[9]{};
        outputs[4].z = -1.0f;
        EmPtclMotionUtil::EvaluateTracks(outputs, image.get()->FirstRoot() + Emp::kTrackBlock,
                                         static_cast<int32_t>(c.time * 65536.0f));
        EXPECT_FLOAT_EQ(outputs[4].z, c.writes ? c.expected : -1.0f) << c.time;
    }
}

TEST(EmPtclMotionUtilTest, RandomScalesAndColourMix) {
    RandomGenerator generator;
    EmPtclRandomSource random(&generator);
    const Vector4 scaled = EmPtclMotionUtil::RandomScale4(random, {1.0f, -2.0f, 3.0f, 4.0f});
    EXPECT_EQ(scaled.y, 0.0f);
    EXPECT_GE(scaled.x, 0.0f);
    uint32_t colour = 0xFF000000u;
    EmPtclMotionUtil::MixColor(&colour, 0xFFFFFFFFu, 0.0f);
    EXPECT_EQ(colour, 0xFF000000u);
    EmPtclMotionUtil::MixColor(&colour, 0xFFFFFFFFu, 1.0f);
    EXPECT_EQ(colour, 0xFFFFFFFFu);
    // The unit vector draws z first: from seed 0 the third draw gives x.
    RandomGenerator a;
    RandomGenerator b;
    EmPtclRandomSource first(&a);
    const Vector4 v = first.RandomUnitVector();
    const float r1 = b.NextFloat() - 0.5f;
    const float r2 = b.NextFloat() - 0.5f;
    const float r3 = b.NextFloat() - 0.5f;
    const float length = std::sqrt(r1 * r1 + r2 * r2 + r3 * r3);
    EXPECT_FLOAT_EQ(v.x, r3 / length);
    EXPECT_FLOAT_EQ(v.z, r1 / length);
}

// ---- played effect -------------------------------------------------------------------------------

TEST_F(EmPtclRuntimeTest, EffectWithoutRootIsFinishedAndSpeedHalvesTheStep) {
    EmpImageWriter empty;
    EmParticle* none = Play(empty);
    ASSERT_NE(none, nullptr);
    EXPECT_TRUE(none->IsFinished());

    EmpImageWriter writer;
    EmpNode root = MakeNode("root", 0, 100);
    root.flags = 0x2;
    writer.roots.push_back(root);
    EmParticle* effect = Play(writer);
    effect->SetSpeed(0.5f);
    m_engine.UpdateEffect(effect);
    EmPtclInstance* instance = RuntimeTestInstance(RuntimeTestRoot(effect), 0);
    EXPECT_EQ(instance->age, 0x8000);
}

TEST_F(EmPtclRuntimeTest, FrameRateDoublesMotionWhileAgesFollowTheSpeed) {
    EmpImageWriter writer;
    EmpNode emitter = MakeNode("emitter", 257, 100);
    emitter.intervalBase = 200; // one child at the first update
    emitter.speedBase = 6.0f;
    emitter.children.push_back(RuntimeTestChildNull());
    writer.roots.push_back(emitter);
    float moved[2];
    int32_t ages[2];
    for (int pass = 0; pass < 2; ++pass) {
        m_engine.SetFrameRate(pass == 0 ? 60.0f : 30.0f);
        EmParticle* effect = Play(writer);
        m_engine.UpdateEffect(effect); // emits; the child is alive at once
        EmPtclInstance* child = RuntimeTestInstance(RuntimeTestChild(RuntimeTestRoot(effect), 0), 0);
        const Vector4 before = child->position;
        m_engine.UpdateEffect(effect);
        const Vector4 d = Sub4(child->position, before);
        moved[pass] = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        ages[pass] = child->age;
        m_engine.DestroyEffect(effect);
    }
    EXPECT_NEAR(moved[1], 2.0f * moved[0], 1e-5f);
    EXPECT_NEAR(moved[0], 0.1f, 1e-5f);
    EXPECT_EQ(ages[0], ages[1]);
}

TEST_F(EmPtclRuntimeTest, RuntimeTreePrunesOneLevelPerUpdate) {
    EmpImageWriter writer;
    EmpNode root = MakeNode("root", 0, 2);
    EmpNode never = MakeNode("never", 0, 5);
    never.delayBase = 200; // the root ends long before: spawned once at its end
    EmpNode unreachable = MakeNode("unreachable", 300, 5);
    EmpNode middle = MakeNode("middle", 300, 5);
    middle.children.push_back(unreachable);
    root.children.push_back(middle);
    writer.roots.push_back(root);
    EmParticle* effect = Play(writer);
    EmPtclRuntime* top = RuntimeTestRoot(effect);
    EXPECT_EQ(top->children.Count(), 1u);
    int updates = 0;
    while (!effect->IsFinished() && updates < 20) {
        m_engine.UpdateEffect(effect);
        ++updates;
    }
    // Life 2: ended in update 2; then the inert subtree is pruned leaf first, one level per update.
    EXPECT_EQ(updates, 5);
}

TEST_F(EmPtclRuntimeTest, InertRootFinishesOnlyAfterStop) {
    EmpImageWriter writer;
    writer.roots.push_back(MakeNode("inert", 300, 5));
    EmParticle* effect = Play(writer);
    for (int i = 0; i < 5; ++i) {
        m_engine.UpdateEffect(effect);
    }
    EXPECT_FALSE(effect->IsFinished());
    m_engine.StopEffect(effect);
    m_engine.UpdateEffect(effect);
    m_engine.UpdateEffect(effect);
    EXPECT_TRUE(effect->IsFinished());
}

// ---- nulls ---------------------------------------------------------------------------------------

TEST_F(EmPtclRuntimeTest, NullChildrenSpawnAtTheirDelayAndAtTheEnd) {
    EmpImageWriter writer;
    EmpNode root = MakeNode("root", 0, 3);
    root.children.push_back(RuntimeTestChildNull(0, 0));  // with the null
    root.children.push_back(RuntimeTestChildNull(0, 2));  // at age 2
    root.children.push_back(RuntimeTestChildNull(0, 10)); // at the end, waiting 7
    writer.roots.push_back(root);
    EmParticle* effect = Play(writer);
    EmPtclRuntime* top = RuntimeTestRoot(effect);
    EXPECT_EQ(RuntimeTestChild(top, 0)->instances.Count(), 1u);
    EXPECT_EQ(RuntimeTestChild(top, 1)->instances.Count(), 0u);
    m_engine.UpdateEffect(effect);
    EXPECT_EQ(RuntimeTestChild(top, 1)->instances.Count(), 0u);
    m_engine.UpdateEffect(effect);
    EXPECT_EQ(RuntimeTestChild(top, 1)->instances.Count(), 1u);
    EXPECT_EQ(RuntimeTestChild(top, 2)->instances.Count(), 0u);
    m_engine.UpdateEffect(effect);
    ASSERT_EQ(RuntimeTestChild(top, 2)->instances.Count(), 1u);
    EmPtclInstance* late = RuntimeTestInstance(RuntimeTestChild(top, 2), 0);
    EXPECT_EQ(late->age, -7 * kFrame);
    EXPECT_EQ(late->parent, nullptr); // the ended parent was released: the link is cleared
    EXPECT_EQ(top->instances.Count(), 0u);
}

// ---- emitters ------------------------------------------------------------------------------------

struct EmitterCountCase {
    uint8_t interval;
    int16_t count;
    int16_t maximum;
    int32_t step;
    std::vector<uint32_t> totals; // children alive after each update
};

TEST_F(EmPtclRuntimeTest, EmissionIntervalRateAndMaximum) {
    const EmitterCountCase cases[] = {
        {10, 3, 0, kFrame, {3, 3, 3, 3, 3, 3, 3, 3, 3, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 9}},
        {0, 2, 0, kFrame, {2, 4, 6, 8}},
        {0, 2, 0, kFrame / 2, {2, 3, 4, 5}},
        {0, 3, 5, kFrame, {3, 5, 5, 5}},
    };
    for (const EmitterCountCase& c : cases) {
        EmpImageWriter writer;
        EmpNode emitter = MakeNode("emitter", 257, 100);
        emitter.intervalBase = c.interval;
        emitter.countBase = c.count;
        emitter.children.push_back(RuntimeTestChildNull(c.maximum));
        writer.roots.push_back(emitter);
        EmParticle* effect = Play(writer);
        effect->speed = c.step;
        EmPtclRuntime* child = RuntimeTestChild(RuntimeTestRoot(effect), 0);
        std::vector<uint32_t> totals;
        for (size_t i = 0; i < c.totals.size(); ++i) {
            m_engine.UpdateEffect(effect);
            totals.push_back(child->instances.Count());
        }
        EXPECT_EQ(totals, c.totals) << int(c.interval) << " " << c.count;
        m_engine.DestroyEffect(effect);
    }
}

TEST_F(EmPtclRuntimeTest, EndBurstWaitsAndStopEmitsNoBurst) {
    for (int stop = 0; stop < 2; ++stop) {
        EmpImageWriter writer;
        EmpNode emitter = MakeNode("emitter", 257, 4);
        emitter.intervalBase = 1;
        emitter.countBase = 2;
        emitter.children.push_back(RuntimeTestChildNull(0, 9)); // starts after the emitter's end
        writer.roots.push_back(emitter);
        EmParticle* effect = Play(writer);
        EmPtclRuntime* child = RuntimeTestChild(RuntimeTestRoot(effect), 0);
        for (int i = 0; i < 3; ++i) {
            m_engine.UpdateEffect(effect);
        }
        EXPECT_EQ(child->instances.Count(), 0u);
        if (stop != 0) {
            m_engine.StopEffect(effect);
        }
        m_engine.UpdateEffect(effect);
        if (stop != 0) {
            EXPECT_EQ(child->instances.Count(), 0u);
        } else {
            ASSERT_EQ(child->instances.Count(), 2u);
            EXPECT_EQ(RuntimeTestInstance(child, 0)->age, -5 * kFrame);
        }
        m_engine.DestroyEffect(effect);
    }
}

TEST_F(EmPtclRuntimeTest, RingAndRectangleStepPoints) {
    struct Case {
        int16_t shape;
        float step;
        std::vector<std::pair<float, float>> points;
    };
    const Case cases[] = {
        {0, 0.25f, {{1, 0}, {0, 1}, {-1, 0}, {0, -1}}},
        {1, 0.125f, {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}}},
    };
    for (const Case& c : cases) {
        EmpImageWriter writer;
        EmpNode ring = MakeNode("ring", 258, 100);
        ring.flags = 0x100000;
        ring.shape = c.shape;
        ring.radius = 1.0f;
        ring.depth = 1.0f;
        ring.phaseStep = c.step;
        ring.countBase = 1;
        ring.children.push_back(RuntimeTestChildNull());
        writer.roots.push_back(ring);
        EmParticle* effect = Play(writer);
        EmPtclRuntime* child = RuntimeTestChild(RuntimeTestRoot(effect), 0);
        for (size_t i = 0; i < c.points.size(); ++i) {
            m_engine.UpdateEffect(effect);
        }
        ASSERT_EQ(child->instances.Count(), c.points.size());
        for (size_t i = 0; i < c.points.size(); ++i) {
            const Vector4 p = RuntimeTestInstance(child, static_cast<int>(i))->position;
            EXPECT_NEAR(p.x, c.points[i].first, 1e-5f) << c.shape << " point " << i;
            EXPECT_NEAR(p.z, c.points[i].second, 1e-5f) << c.shape << " point " << i;
        }
        m_engine.DestroyEffect(effect);
    }
}

TEST_F(EmPtclRuntimeTest, ConeOfZeroHalfAngleEmitsAlongItsAxisAndMeshFlagReverses) {
    EmpImageWriter writer;
    EmpNode cone = MakeNode("cone", 256, 100);
    cone.rotation[2] = 90.0f; // E1 turned onto -X
    cone.speedBase = 1.0f;
    cone.children.push_back(RuntimeTestChildNull());
    writer.roots.push_back(cone);
    EmpNode mesh = MakeNode("mesh", 260, 100);
    mesh.flags = 0x100000;
    mesh.speedBase = 1.0f;
    mesh.shapeParam = 1.0f;
    mesh.hasMesh = true;
    Velk::Tools::EmpMeshPart part;
    part.format = 0x43;
    part.stride = 28;
    part.vertexFloats = {0, 2, 0, 0, 0, 1, 0};
    part.indexBlocks = {{0, 0, 0}};
    mesh.meshParts.push_back(part);
    mesh.children.push_back(RuntimeTestChildNull());
    writer.roots.push_back(mesh);
    EmParticle* effect = Play(writer);
    m_engine.UpdateEffect(effect);
    EmPtclRuntime* coneChild = RuntimeTestChild(RuntimeTestRoot(effect), 0);
    const Vector4 v = RuntimeTestInstance(coneChild, 0)->velocity;
    const Vector4 e1 = Row(RuntimeTestInstance(RuntimeTestRoot(effect), 0)->rotation, 1);
    EXPECT_NEAR(v.x, e1.x, 1e-5f);
    EXPECT_NEAR(v.y, e1.y, 1e-5f);
    EmPtclRuntime* meshRuntime = ListItem<EmPtclRuntime>(effect->runtimes.First()->next);
    EmPtclInstance* meshChild = RuntimeTestInstance(RuntimeTestChild(meshRuntime, 0), 0);
    EXPECT_NEAR(meshChild->velocity.z, -1.0f, 1e-5f); // against the normal (0, 0, 1)
    EXPECT_NEAR(meshChild->position.y, 2.0f, 1e-5f);
}

// ---- fields --------------------------------------------------------------------------------------

// A field record built in memory: type, flags, tracks for the three parameters' first keys.
struct FieldTestRecord {
    std::vector<uint8_t> bytes;
    FieldTestRecord(uint8_t type, uint8_t flags, const std::vector<std::pair<int, Vector4>>& params) {
        EmpImageWriter writer;
        EmpNode node = MakeNode("field", 0, 100);
        EmpField field;
        field.type = type;
        field.flags = flags;
        for (const auto& [target, value] : params) {
            const float components[4] = {value.x, value.y, value.z, value.w};
            for (uint8_t c = 0; c < 4; ++c) {
                if (components[c] != 0.0f) {
                    field.tracks.push_back(
                        {static_cast<uint8_t>(target), c, 0, false, 0.0f, 1, {0}, {components[c]}, {}});
                }
            }
        }
        node.fields.push_back(field);
        writer.roots.push_back(node);
        bytes = writer.Build();
    }
    const uint8_t* Record() const {
        const uint8_t* node = bytes.data() + ReadEmp<uint32_t>(bytes.data() + 16);
        return Emp::NodeFieldTable(node);
    }
};

TEST(EmPtclFieldTest, AccelerateDragVortexAndConverge) {
    RandomGenerator generator;
    EmPtclSpawnContext spawn;
    spawn.random.Bind(&generator);
    EmPtclUpdateContext update;
    update.random.Bind(&generator);

    {
        FieldTestRecord record(kFieldAccelerate, 0, {{0, {0, -1, 0, 0}}, {1, {9.8f, 0, 0, 0}}});
        EmPtclField field;
        field.Initialize(record.Record(), spawn);
        EmPtclInstance instance;
        update.deltaTime = 1.0f / 60.0f;
        field.Apply(&instance, update);
        EXPECT_FLOAT_EQ(instance.position.y, -9.8f * (1.0f / 60.0f) * (1.0f / 60.0f) / 2.0f);
        EXPECT_FLOAT_EQ(instance.velocity.y, -9.8f / 60.0f);
    }
    {
        FieldTestRecord record(kFieldDrag, 0, {{0, {2.0f, 0, 0, 0}}});
        EmPtclField field;
        field.Initialize(record.Record(), spawn);
        EmPtclInstance instance;
        EmPtclPlacement placement;
        placement.velocity = {1, 1, 1, 0};
        instance.placements.Append(&placement);
        instance.velocity = {3, 0, 0, 0};
        update.deltaTime = 0.5f; // 1 - 2 x 0.5 = 0: stops
        field.Apply(&instance, update);
        EXPECT_EQ(instance.velocity.x, 0.0f);
        EXPECT_EQ(placement.velocity.y, 0.0f);
        instance.placements.Clear();
    }
    {
        FieldTestRecord record(kFieldVortex, 0, {{0, {5, 0, 0, 0}}, {1, {0, 1, 0, 0}}, {2, {0, 90.0f, 0, 0}}});
        EmPtclField field;
        field.Initialize(record.Record(), spawn);
        EmPtclInstance instance;
        instance.position = {6, 0, 0, 1};
        update.deltaTime = 1.0f;
        field.Apply(&instance, update);
        EXPECT_NEAR(instance.position.x - 5.0f, 0.0f, 1e-5f);
        EXPECT_NEAR(std::fabs(instance.position.z), 1.0f, 1e-5f);
    }
    {
        FieldTestRecord none(kFieldVortex, 0, {{0, {5, 0, 0, 0}}});
        EmPtclField field;
        field.Initialize(none.Record(), spawn);
        EmPtclInstance instance;
        instance.position = {6, 0, 0, 1};
        field.Apply(&instance, update);
        EXPECT_EQ(instance.position.x, 6.0f);
    }
}

TEST(EmPtclFieldTest, ConvergeReachesItsTargetAndSkipsWithoutTime) {
    RandomGenerator generator;
    EmPtclSpawnContext spawn;
    spawn.random.Bind(&generator);
    FieldTestRecord record(kFieldConverge, 0, {{0, {4, 2, -1, 0}}, {1, {1, 0, 0, 0}}});
    EmPtclField field;
    field.Initialize(record.Record(), spawn);
    EmPtclInstance instance;
    instance.life = 20 * kFrame;
    instance.velocity = {1, 0, 0, 0};
    EmPtclUpdateContext update;
    update.random.Bind(&generator);
    update.deltaTime = 1.0f / 60.0f;
    for (int frame = 0; frame < 20; ++frame) {
        field.Apply(&instance, update);
        instance.position = Add4(instance.position, Scale4(instance.velocity, update.deltaTime));
        instance.age += kFrame;
    }
    EXPECT_NEAR(instance.position.x, 4.0f, 0.05f);
    EXPECT_NEAR(instance.position.y, 2.0f, 0.05f);
    EXPECT_NEAR(instance.position.z, -1.0f, 0.05f);

    EmPtclInstance still;
    still.life = 20 * kFrame;
    update.deltaTime = 0.0f; // speed 0: no time to converge in
    field.Apply(&still, update);
    EXPECT_FALSE(std::isnan(still.position.x));
    EXPECT_EQ(still.position.x, 0.0f);
}

TEST(EmPtclFieldTest, JitterDrawsThreeNumbersAndNeverMovesPlacements) {
    RandomGenerator generator;
    EmPtclSpawnContext spawn;
    spawn.random.Bind(&generator);
    FieldTestRecord record(kFieldJitter, kFieldOnPlacements, {{0, {1, 1, 1, 0}}, {1, {1, 0, 0, 0}}});
    EmPtclField field;
    field.Initialize(record.Record(), spawn);
    EmPtclInstance instance;
    EmPtclPlacement placement;
    instance.placements.Append(&placement);
    EmPtclUpdateContext update;
    update.random.Bind(&generator);
    update.deltaTime = 1.0f;
    RandomGenerator copy;
    copy.SetSeed(generator.GetSeed());
    field.Apply(&instance, update);
    EXPECT_FLOAT_EQ(instance.position.x, copy.NextFloat() - 0.5f);
    EXPECT_FLOAT_EQ(instance.position.y, copy.NextFloat() - 0.5f);
    EXPECT_FLOAT_EQ(instance.position.z, copy.NextFloat() - 0.5f);
    EXPECT_EQ(generator.GetSeed(), copy.GetSeed());
    EXPECT_EQ(placement.position.x, 0.0f);
    instance.placements.Clear();
}

// ---- determinism ---------------------------------------------------------------------------------

EmpImageWriter RuntimeTestShapesImage() {
    EmpImageWriter writer;
    EmpNode sphere = MakeNode("sphere", 257, 200);
    sphere.countBase = 2;
    sphere.speedBase = 1.0f;
    sphere.speedRandom = 0.5f;
    EmpNode child = MakeNode("spark", 0, 30);
    child.lifeRandom = 10;
    EmpField jitter;
    jitter.type = 10;
    jitter.tracks.push_back({0, 0, 0, false, 0.5f, 1, {0}, {1.0f}, {}});
    jitter.tracks.push_back({0, 1, 0, false, 0.0f, 1, {0}, {1.0f}, {}});
    jitter.tracks.push_back({1, 0, 0, false, 0.0f, 1, {0}, {3.0f}, {}});
    child.fields.push_back(jitter);
    sphere.children.push_back(child);
    EmpNode cone = MakeNode("cone", 256, 200);
    cone.intervalBase = 3;
    cone.intervalRandom = 2;
    cone.countBase = 1;
    cone.countRandom = 2;
    cone.shapeParam = 30.0f;
    cone.speedBase = 2.0f;
    cone.offsetRandom[0] = 1.0f;
    cone.children.push_back(MakeNode("puff", 0, 20));
    writer.roots.push_back(sphere);
    writer.roots.push_back(cone);
    return writer;
}

std::vector<float> RuntimeTestSnapshot(EmParticle* effect) {
    std::vector<float> values;
    struct Walk {
        static void Run(EmPtclRuntime* runtime, std::vector<float>& out) {
            for (EmPtclLink* i = runtime->instances.First(); !runtime->instances.IsEnd(i); i = i->next) {
                EmPtclInstance* instance = ListItem<EmPtclInstance>(i);
                out.insert(out.end(), {instance->position.x, instance->position.y, instance->position.z});
                for (EmPtclLink* p = instance->placements.First(); !instance->placements.IsEnd(p); p = p->next) {
                    const Vector4 w = ListItem<EmPtclPlacement>(p)->WorldPoint(instance->position);
                    out.insert(out.end(), {w.x, w.y, w.z});
                }
            }
            for (EmPtclLink* c = runtime->children.First(); !runtime->children.IsEnd(c); c = c->next) {
                Run(ListItem<EmPtclRuntime>(c), out);
            }
        }
    };
    for (EmPtclLink* r = effect->runtimes.First(); !effect->runtimes.IsEnd(r); r = r->next) {
        Walk::Run(ListItem<EmPtclRuntime>(r), values);
    }
    return values;
}

TEST_F(EmPtclRuntimeTest, SameSeedReplaysBitIdentically) {
    const EmpImageWriter writer = RuntimeTestShapesImage();
    auto run = [&](uint32_t seed, bool interleave) {
        m_engine.Reset();
        m_engine.SetSeed(seed);
        EmParticle* effect = Play(writer);
        EmParticle* other = nullptr;
        std::vector<float> history;
        for (int i = 0; i < 120; ++i) {
            m_engine.UpdateEffect(effect);
            if (interleave) {
                if (other == nullptr) {
                    other = Play(writer);
                }
                m_engine.UpdateEffect(other);
            }
            const std::vector<float> now = RuntimeTestSnapshot(effect);
            history.insert(history.end(), now.begin(), now.end());
        }
        return history;
    };
    const std::vector<float> first = run(77, false);
    EXPECT_GT(first.size(), 1000u);
    EXPECT_EQ(run(77, false), first);
    EXPECT_EQ(run(77, true), first);
    EXPECT_NE(run(78, false), first);

    m_engine.SetSeed(0);
    EmParticle* effect = Play(EmpImageWriter{}); // no nodes: nothing draws from the effect's generator
    EXPECT_EQ(effect->ownRandom.GetSeed(), 0xF35F3C6Eu);
}

TEST_F(EmPtclRuntimeTest, FactoryLimitsAndBaseClasses) {
    EmEngineDesc desc = SmallDesc();
    desc.fieldCount = 0;
    EmParticleEngine engine;
    ASSERT_EQ(engine.Create(&desc, nullptr), 1);
    EmpImageWriter writer;
    EmpNode root = MakeNode("root", 0, 10);
    EmpField field;
    field.type = 4;
    root.fields.push_back(field);
    writer.roots.push_back(root);
    TestImage image(writer);
    ClearPtclLog();
    EXPECT_EQ(engine.CreateEffect(image.get(), nullptr, 0, 1.0f), nullptr);
    EXPECT_TRUE(PtclLogged("EmPtclFactory) : 377"));
    EmEngineDesc usage;
    EXPECT_EQ(engine.GetPoolUsage(&usage), 0u);
    EXPECT_EQ(usage.effectCount + usage.runtimeCount + usage.instanceCount, 0u);

    EmpImageWriter inert;
    inert.roots.push_back(MakeNode("inert", 300, 10));
    TestImage inertImage(inert);
    EmParticle* effect = engine.CreateEffect(inertImage.get(), nullptr, 0, 1.0f);
    ASSERT_NE(effect, nullptr);
    EmPtclRuntime* runtime = RuntimeTestRoot(effect);
    EXPECT_EQ(typeid(*runtime), typeid(EmPtclRuntime));

    // A particle node with texture positions {empty, entry}: one texture state per instance.
    EmpImageWriter particle;
    EmpNode node = MakeNode("spark", 512, 10);
    node.textureUsed = {false, true};
    node.textures.resize(1);
    particle.roots.push_back(node);
    TestImage particleImage(particle);
    RandomGenerator generator;
    EmPtclSpawnContext context;
    context.random.Bind(&generator);
    context.factory = &engine.GetFactory();
    context.node = particleImage.get()->FirstRoot();
    EmPtclInstance* spark = engine.GetFactory().CreateInstance(context, nullptr);
    ASSERT_NE(spark, nullptr);
    EXPECT_EQ(spark->textureAnims.Count(), 1u);
    EXPECT_EQ(typeid(*spark), typeid(EmPtclInstance));
    engine.GetFactory().ReleaseInstance(spark);
    EXPECT_EQ(engine.GetFactory().Pool(kPoolTextureStates).Used(), 0u);
}

TEST_F(EmPtclRuntimeTest, EverySampleImagePassesAndFinishesWithin600Updates) {
    const EmEngineDesc desc = {8, 256, 4096, 16, 8192, 8192};
    m_engine.Destroy();
    ASSERT_EQ(m_engine.Create(&desc, nullptr), 1);
    for (const auto& [name, writer] : Velk::Tools::SampleEffectImages()) {
        ClearPtclLog();
        TestImage image(writer);
        ASSERT_TRUE(image.get()->IsValid()) << name;
        m_engine.RegisterResource(2, nullptr, image.get());
        EmParticle* effect = m_engine.CreateEffect(image.get(), nullptr, 0, 1.0f);
        ASSERT_NE(effect, nullptr) << name;
        int updates = 0;
        while (!effect->IsFinished() && updates < 600) {
            m_engine.UpdateEffect(effect);
            ++updates;
        }
        EXPECT_TRUE(effect->IsFinished()) << name;
        EXPECT_FALSE(PtclLogged("File("))
            << name << ": " << (Testing::PtclTexts().empty() ? "" : Testing::PtclTexts().back());
        m_engine.DestroyEffect(effect);
        EmEngineDesc usage;
        EXPECT_EQ(m_engine.GetPoolUsage(&usage), 0u) << name;
        EXPECT_EQ(usage.instanceCount + usage.runtimeCount, 0u) << name;
    }
}

TEST_F(EmPtclRuntimeTest, GizmoParametersOfConeSphereAndRing) {
    EmpImageWriter writer;
    EmpNode cone = MakeNode("cone", 256, 100);
    cone.intervalBase = 200;
    cone.shapeParam = 200.0f; // clamped to 179 degrees
    cone.distanceBase = 0.0f; // raised to 0.1
    EmpNode sphere = MakeNode("sphere", 257, 100);
    sphere.intervalBase = 200;
    sphere.distanceBase = 2.0f;
    EmpNode ring = MakeNode("ring", 258, 100);
    ring.intervalBase = 200;
    ring.radius = 3.0f;
    ring.distanceBase = 1.0f;
    writer.roots = {cone, sphere, ring};
    m_images.push_back(std::make_unique<TestImage>(writer));
    EmParticle* effect = m_engine.CreateEffect(m_images.back()->get(), nullptr, 0, 2.0f);
    m_engine.UpdateEffect(effect);
    EmPtclLink* r = effect->runtimes.First();
    auto* coneInstance = static_cast<EmPtclEmitterInstance*>(RuntimeTestInstance(ListItem<EmPtclRuntime>(r), 0));
    const EmConeGizmo coneGizmo = MakeConeGizmo(*coneInstance, *coneInstance->GetPlacement(0));
    const float h = -0.1f * 2.0f; // tan(179 degrees) is negative
    EXPECT_NEAR(coneGizmo.axis.y, h, 1e-5f);
    EXPECT_NEAR(coneGizmo.radius, h * std::tan(179.0f * 0.017453292f), 1e-5f);
    auto* sphereInstance =
        static_cast<EmPtclEmitterInstance*>(RuntimeTestInstance(ListItem<EmPtclRuntime>(r->next), 0));
    EXPECT_FLOAT_EQ(MakeSphereGizmo(*sphereInstance, *sphereInstance->GetPlacement(0)).radius, 4.0f);
    auto* ringInstance =
        static_cast<EmPtclRingEmitter*>(RuntimeTestInstance(ListItem<EmPtclRuntime>(r->next->next), 0));
    const EmRingGizmo ringGizmo = MakeRingGizmo(*ringInstance, *ringInstance->GetPlacement(0));
    EXPECT_FALSE(ringGizmo.rectangle);
    EXPECT_NEAR(ringGizmo.axisA.x, 6.0f, 1e-5f);  // (sin 0 x 1 + 3) x 2
    EXPECT_NEAR(ringGizmo.centre.y, 2.0f, 1e-5f); // cos 0 x distance x scale along row 1
    // A placement whose owner was cleared counts as scale 0.
    EmPtclPlacement orphan;
    EXPECT_EQ(MakeSphereGizmo(*sphereInstance, orphan).radius, 0.0f);
}

// The colour of the first vertex of every memory draw a recording holds, in order.
std::vector<uint32_t> GizmoDrawColours(const RecordingDrawContext& recording) {
    std::vector<uint32_t> colours;
    for (size_t i = 0; i < recording.Words();) {
        const uint64_t* p = &recording.packets[i];
        const uint32_t opcode = PacketOpcodeOf(p[0]);
        const uint32_t length = PacketLengthOf(p[0]);
        const bool plain = opcode == static_cast<uint32_t>(PacketOpcode::DrawUser);
        if (plain || opcode == static_cast<uint32_t>(PacketOpcode::DrawIndexedUser)) {
            DebugDrawVertex vertex;
            std::memcpy(&vertex, reinterpret_cast<const void*>(p[plain ? 5 : 7]), sizeof(vertex));
            colours.push_back(vertex.colour);
        }
        i += length == 0 ? 1 : length;
    }
    return colours;
}

TEST_F(EmPtclRuntimeTest, GizmosDrawEachShapeInItsColourAndTheNullsAxes) {
    EmpImageWriter writer;
    EmpNode cone = MakeNode("cone", 256, 100);
    cone.intervalBase = 200;
    EmpNode sphere = MakeNode("sphere", 257, 100);
    sphere.intervalBase = 200;
    sphere.distanceBase = 2.0f;
    EmpNode ring = MakeNode("ring", 258, 100);
    ring.intervalBase = 200;
    ring.radius = 3.0f;
    writer.roots = {cone, sphere, ring};
    EmParticle* effect = Play(writer);
    m_engine.UpdateEffect(effect);
    EmDebugSettings settings;
    settings.words[0] |= 1u;
    settings.words[3] = 0xFF000003u;
    settings.words[4] = 0xFF000004u;
    settings.words[5] = 0xFF000005u;
    m_engine.SetDebugSettings(&settings);
    RecordingDrawContext recording(1 << 16);
    m_engine.DrawDebug(effect, &recording.draw);
    const std::vector<uint32_t> colours = GizmoDrawColours(recording);
    EXPECT_GE(std::count(colours.begin(), colours.end(), 0xFF000003u), 1);
    EXPECT_EQ(std::count(colours.begin(), colours.end(), 0xFF000004u), 3); // a sphere is three circles
    EXPECT_EQ(std::count(colours.begin(), colours.end(), 0xFF000005u), 1);

    // A null draws its axes, with colours of their own.
    EmpImageWriter nullWriter;
    nullWriter.roots.push_back(MakeNode("root", 0, 100));
    EmParticle* axes = Play(nullWriter);
    m_engine.UpdateEffect(axes);
    RecordingDrawContext nullRecording(1 << 16);
    m_engine.DrawDebug(axes, &nullRecording.draw);
    EXPECT_FALSE(GizmoDrawColours(nullRecording).empty());
}

TEST_F(EmPtclRuntimeTest, TheMeshGizmoDrawsEveryIndexBlockAsAWireframeOutline) {
    EmpImageWriter writer;
    EmpNode mesh = MakeNode("mesh", 260, 100);
    mesh.intervalBase = 200;
    mesh.shapeParam = 2.0f;
    mesh.hasMesh = true;
    Velk::Tools::EmpMeshPart list;
    list.format = 0x43;
    list.stride = 28;
    list.vertexFloats = {1, 2, 3, 0, 0, 1, 0, 4, 5, 6, 0, 0, 1, 0, 7, 8, 9, 0, 0, 1, 0};
    list.indexBlocks = {{0, 1, 2, 2, 1, 0, 0}, {1, 2}}; // two triangles (the seventh index is left over); none
    Velk::Tools::EmpMeshPart strip;
    strip.format = 0x01; // positions only: not drawn from its data
    strip.stride = 12;
    strip.vertexFloats = {1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4};
    strip.primitive = 1;
    strip.indexBlocks = {{0, 1, 2, 3}};
    mesh.meshParts = {list, strip};
    writer.roots.push_back(mesh);
    EmParticle* effect = Play(writer);
    m_engine.UpdateEffect(effect);
    EmDebugSettings settings;
    settings.words[0] |= 1u;
    settings.words[7] = 0xFF000007u;
    m_engine.SetDebugSettings(&settings);
    RecordingDrawContext recording(1 << 16);
    ClearPtclLog();
    m_engine.DrawDebug(effect, &recording.draw);
    EXPECT_TRUE(PtclLogged("EmPtclEmitter) : 1173"));

    std::vector<uint32_t> fillModes;
    struct Draw {
        uint64_t topology, primitives, stride, vertices;
        std::vector<DebugDrawVertex> data;
    };
    std::vector<Draw> draws;
    for (size_t i = 0; i < recording.Words();) {
        const uint64_t* p = &recording.packets[i];
        const uint32_t opcode = PacketOpcodeOf(p[0]);
        if (opcode == static_cast<uint32_t>(PacketOpcode::SetFillMode)) {
            fillModes.push_back(static_cast<uint32_t>(p[1]));
        } else if (opcode == static_cast<uint32_t>(PacketOpcode::DrawIndexedUser)) {
            Draw draw{p[1], p[2], p[4], p[5], {}};
            draw.data.resize(static_cast<size_t>(p[5]));
            std::memcpy(draw.data.data(), reinterpret_cast<const void*>(p[7]), draw.data.size() * sizeof(DebugDrawVertex));
            draws.push_back(draw);
        }
        const uint32_t length = PacketLengthOf(p[0]);
        i += length == 0 ? 1 : length;
    }
    EXPECT_EQ(fillModes, (std::vector<uint32_t>{2, 3})); // wireframe around the outline, then solid again
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].topology, DebugTopology::kTriangleList);
    EXPECT_EQ(draws[0].primitives, 2u);
    EXPECT_EQ(draws[0].stride, 16u);
    ASSERT_EQ(draws[0].vertices, 3u);
    EXPECT_EQ(draws[0].data[1].x, 4.0f);
    EXPECT_EQ(draws[0].data[2].z, 9.0f);
    EXPECT_EQ(draws[0].data[0].colour, 0xFF000007u);
    EXPECT_EQ(draws[1].topology, DebugTopology::kTriangleStrip);
    EXPECT_EQ(draws[1].primitives, 2u);
    ASSERT_EQ(draws[1].vertices, 4u);
    EXPECT_EQ(draws[1].data[3].x, 0.0f);
    EXPECT_EQ(draws[1].data[3].colour, 0xFF000007u);
    const RenderCommandContext::State& state = recording.draw.commandContext.GetState();
    EXPECT_EQ(state.depthTest, 1);
    EXPECT_EQ(state.depthWrite, 1);

    // The outline's world: the rotation scaled by the mesh scale, at the instance position.
    EmPtclRuntime* root = RuntimeTestRoot(effect);
    auto* instance = static_cast<EmPtclEmitterInstance*>(RuntimeTestInstance(root, 0));
    EmPtclPlacement placement;
    placement.position = {10.0f, 0.0f, 0.0f, 1.0f};
    placement.matrix.m[3][0] = 5.0f;
    const Matrix44 world = MakeMeshGizmoWorld(*instance, placement);
    EXPECT_EQ(world.m[0][0], 0.0f); // a placement without owner has scale 0
    placement.owner = effect;
    const float scale = placement.OwnerScale();
    const Matrix44 scaled = MakeMeshGizmoWorld(*instance, placement);
    EXPECT_NEAR(scaled.m[1][1], instance->rotation.m[1][1] * 2.0f * scale, 1e-5f);
    EXPECT_NEAR(scaled.m[3][0], instance->position.x + 10.0f, 1e-5f); // the placement's own row replaced
}

TEST_F(EmPtclRuntimeTest, DebugDrawingSetsTheGizmoRenderState) {
    EmpImageWriter writer;
    EmpNode root = MakeNode("root", 0, 100);
    root.children.push_back(MakeNode("child", 0, 100));
    writer.roots.push_back(root);
    EmParticle* effect = Play(writer);
    m_engine.UpdateEffect(effect);
    EmDrawContext context;
    context.commandContext.SetBlend(0, 0x06250625u);
    m_engine.DrawDebug(effect, &context); // default flags 22: debug drawing off
    EXPECT_EQ(context.commandContext.GetState().blendWords[0], 0x06250625u);
    EmDebugSettings settings;
    settings.words[0] |= 1u;
    m_engine.SetDebugSettings(&settings);
    m_engine.DrawDebug(effect, &context);
    const RenderCommandContext::State& state = context.commandContext.GetState();
    EXPECT_EQ(state.blendWords[0], 0x01220122u);
    EXPECT_EQ(state.alphaTestEnabled, 0);
    EXPECT_EQ(state.depthTest, 0);
    EXPECT_EQ(state.depthWrite, 0);
}

TEST_F(EmPtclRuntimeTest, NegativeRandomRangesAndEmptyMeshesAreSafe) {
    EmpImageWriter writer;
    EmpNode emitter = MakeNode("mesh", 260, 100);
    emitter.lifeRandom = -1;
    emitter.countBase = 2;
    emitter.countRandom = -1;
    emitter.hasMesh = true; // a mesh without parts
    emitter.speedBase = 1.0f;
    emitter.children.push_back(RuntimeTestChildNull());
    writer.roots.push_back(emitter);
    EmParticle* effect = Play(writer);
    ASSERT_NE(effect, nullptr);
    m_engine.UpdateEffect(effect);
    m_engine.UpdateEffect(effect);
    EmPtclRuntime* root = RuntimeTestRoot(effect);
    EXPECT_EQ(RuntimeTestInstance(root, 0)->life, 100 * kFrame);
    EmPtclRuntime* child = RuntimeTestChild(root, 0);
    ASSERT_EQ(child->instances.Count(), 4u);
    EmPtclInstance* first = RuntimeTestInstance(child, 0);
    EXPECT_EQ(first->position.x, 0.0f);
    EXPECT_EQ(first->velocity.y, 1.0f); // along the default normal
    int lines = 0;
    for (const std::string& text : Testing::PtclTexts()) {
        lines += text.find("without parts or vertices") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(lines, 1);
}

TEST_F(EmPtclRuntimeTest, VisibilityByNameAndMovingTheEffect) {
    EmpImageWriter writer;
    EmpNode root = MakeNode("root", 0, 100);
    EmpNode a = MakeNode("twin", 0, 100);
    EmpNode b = MakeNode("twin", 0, 100);
    b.flags = 0x800; // starts hidden
    root.children = {a, b};
    writer.roots.push_back(root);
    EmParticle* effect = Play(writer);
    EmPtclRuntime* top = RuntimeTestRoot(effect);
    EXPECT_EQ(RuntimeTestChild(top, 1)->flags & kRuntimeHidden, kRuntimeHidden);
    effect->SetVisibleByName("twin", 0); // only the first met
    EXPECT_NE(RuntimeTestChild(top, 0)->flags & kRuntimeHidden, 0u);
    effect->SetVisibleByName(nullptr, 1); // every runtime
    EXPECT_EQ(RuntimeTestChild(top, 0)->flags & kRuntimeHidden, 0u);
    EXPECT_EQ(RuntimeTestChild(top, 1)->flags & kRuntimeHidden, 0u);

    m_engine.UpdateEffect(effect);
    Matrix44 m = Matrix44::Identity();
    m.m[3][0] = 5.0f;
    effect->SetMatrix(m, 1);
    EmPtclPlacement* placement = RuntimeTestInstance(RuntimeTestChild(top, 0), 0)->GetPlacement(0);
    EXPECT_EQ(placement->position.x, 5.0f);
    effect->SetMatrix(m, 1); // the same matrix again changes nothing
    EXPECT_EQ(placement->position.x, 5.0f);
    EXPECT_EQ(placement->matrix.m[3][0], 5.0f);
    ClearPtclLog();
    EXPECT_EQ(RuntimeTestInstance(top, 0)->GetPlacement(3), RuntimeTestInstance(top, 0)->GetPlacement(0));
    EXPECT_TRUE(PtclLogged("EmPtclRuntime) : 323"));
}

TEST(EmPtclPoolTest, OutOfOrderReleasesHandOutOnlyFreeObjectsAndResetDestroysExactlyTheLiveOnes) {
    static int destroyed = 0;
    destroyed = 0;
    EmPtclPool pool;
    ASSERT_TRUE(pool.Setup(4, 16, nullptr, [](void*) { ++destroyed; }));
    void* a = pool.Pop();
    void* b = pool.Pop();
    void* c = pool.Pop();
    EXPECT_TRUE(pool.Push(a));
    EXPECT_FALSE(pool.Push(a)); // not in use any more
    int dummy = 0;
    EXPECT_FALSE(pool.Push(&dummy));
    EXPECT_TRUE(pool.Push(c));
    void* d = pool.Pop();
    void* e = pool.Pop();
    void* f = pool.Pop();
    std::vector<void*> live = {b, d, e, f};
    std::sort(live.begin(), live.end());
    EXPECT_EQ(std::unique(live.begin(), live.end()), live.end());
    EXPECT_EQ(pool.Pop(), nullptr);
    EXPECT_EQ(pool.Peak(), 4u);
    EXPECT_TRUE(pool.Push(b));
    pool.Reset();
    EXPECT_EQ(destroyed, 3);
    EXPECT_EQ(pool.Used(), 0u);
}

} // namespace
} // namespace Vantor::Kestra
