#include "engine/graphics/MotionPlayer.h"

#include "engine/core/Quaternion.h"
#include "tools/MotionSetImageWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace Vantor {
namespace {

using Velk::Tools::MotionSetChannel;
using Velk::Tools::MotionSetImageWriter;
using Velk::Tools::MotionSetMotion;
using Velk::Tools::MotionSetNode;
using Velk::Tools::MotionSetTrack;

struct PlayerDeleter {
    void operator()(MotionPlayer* player) const { MotionPlayer::Destroy(player); }
};
using PlayerPtr = std::unique_ptr<MotionPlayer, PlayerDeleter>;

MotionSetChannel Channel(uint8_t type, std::vector<int32_t> frames, std::vector<std::array<float, 4>> values) {
    MotionSetChannel channel;
    channel.type = type;
    channel.frames = std::move(frames);
    channel.values = std::move(values);
    return channel;
}

// Four nodes; motion 0 (31 frames): node 1 translation keys at 0 and 10, then 30; node 2 scale
// with one key. Motion 1 of one frame, motion 2 of no frames, motion 3 absent.
MotionSetImageWriter FourNodes() {
    MotionSetImageWriter writer;
    for (const char* name : {"Root", "Arm", "Hand", "Tail"}) {
        writer.nodes.push_back({name});
    }
    MotionSetMotion motion;
    motion.tag = 77;
    motion.frameCount = 31;
    motion.tracks.push_back({1, {Channel(0, {0, 10, 30}, {{0, 0, 0, 1}, {10, 20, 0, 1}, {40, 0, 0, 1}})}});
    motion.tracks.push_back({2, {Channel(2, {5}, {{2, 3, 4, 1}})}});
    writer.motions.push_back(motion);
    MotionSetMotion single = motion;
    single.frameCount = 1;
    writer.motions.push_back(single);
    MotionSetMotion empty = motion;
    empty.frameCount = 0;
    writer.motions.push_back(empty);
    writer.motions.push_back(std::nullopt);
    return writer;
}

class MotionPlayerTest : public ::testing::Test {
protected:
    PlayerPtr Create(const MotionSetImageWriter& writer) {
        m_images.push_back(writer.Write());
        return PlayerPtr(MotionPlayer::Create(m_images.back().data(), m_images.back().size()));
    }
    std::vector<std::vector<uint8_t>> m_images;
};

TEST(FindKeyIntervalTest, FindsTheKeyAtOrBeforeTheTargetForEveryWidth) {
    struct Case {
        int32_t target;
        uint32_t key;
        int32_t keyFrame;
        int32_t gap;
    };
    const Case cases[] = {
        {-3, 0, 0, 10}, {0, 0, 0, 10}, {4, 0, 0, 10}, {10, 1, 10, 5}, {14, 1, 10, 5},
        {15, 2, 15, 85}, {99, 2, 15, 85}, {100, 3, 100, 0}, {250, 3, 100, 0},
    };
    const uint8_t bytes[] = {0, 10, 15, 100};
    const uint16_t shorts[] = {0, 10, 15, 100};
    const int32_t words[] = {0, 10, 15, 100};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        int32_t keyFrame = -1;
        int32_t gap = -1;
        EXPECT_EQ(c.key, FindKeyInterval(bytes, 4, c.target, &keyFrame, &gap));
        EXPECT_EQ(c.keyFrame, keyFrame);
        EXPECT_EQ(c.gap, gap);
        EXPECT_EQ(c.key, FindKeyInterval(shorts, 4, c.target, &keyFrame, &gap));
        EXPECT_EQ(c.key, FindKeyInterval(words, 4, c.target, &keyFrame, &gap));
    }
    int32_t keyFrame = -1;
    int32_t gap = -1;
    EXPECT_EQ(0u, FindKeyInterval(words + 2, 1, 400, &keyFrame, &gap));
    EXPECT_EQ(15, keyFrame);
    EXPECT_EQ(0, gap);
}

TEST_F(MotionPlayerTest, SetMotionAndSetFrameFollowTheEndFrame) {
    PlayerPtr player = Create(FourNodes());
    ASSERT_NE(nullptr, player);
    EXPECT_EQ(-1, player->GetMotionIndex());
    EXPECT_EQ(0, player->Apply());
    player->SetMotion(0);
    EXPECT_EQ(30.0f, player->GetEndFrame());
    EXPECT_EQ(77, player->GetMotionTag());

    struct Case {
        int32_t loop;
        float argument;
        float stored;
        float returned;
    };
    const Case cases[] = {
        {1, 31.5f, 1.5f, 1.5f}, {1, -2.0f, 28.0f, 28.0f}, {1, 30.0f, 0.0f, 0.0f},
        {0, 45.0f, 30.0f, 45.0f}, {0, -1.0f, 0.0f, -1.0f}, {0, 12.5f, 12.5f, 12.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.loop << " " << c.argument);
        player->loop = c.loop;
        player->SetFrame(7.0f); // away from every stored value first
        EXPECT_EQ(c.returned, player->SetFrame(c.argument));
        EXPECT_EQ(c.stored, player->GetFrame());
    }
    // The same motion again keeps the frame; another resets it.
    player->SetMotion(0);
    EXPECT_EQ(12.5f, player->GetFrame());
    player->SetMotion(1); // one frame: end frame 0, SetFrame changes nothing
    EXPECT_EQ(0.0f, player->GetEndFrame());
    EXPECT_EQ(5.0f, player->SetFrame(5.0f));
    EXPECT_EQ(0.0f, player->GetFrame());
    player->SetMotion(2); // no frames: the end frame wraps in unsigned arithmetic
    EXPECT_EQ(4294967296.0f, player->GetEndFrame());
    for (uint32_t missing : {3u, 4u, 1000u}) {
        player->SetMotion(missing);
        EXPECT_EQ(-1, player->GetMotionIndex());
        EXPECT_EQ(0.0f, player->GetEndFrame());
        EXPECT_EQ(0, player->GetMotionTag());
        EXPECT_EQ(0, player->Apply());
    }
}

TEST_F(MotionPlayerTest, ApplyReadsFirstInterpolatedAndLastKeys) {
    PlayerPtr player = Create(FourNodes());
    ASSERT_NE(nullptr, player);
    player->SetMotion(0);
    struct Case {
        float frame;
        std::array<float, 2> translation;
    };
    const Case cases[] = {
        {0.5f, {0, 0}},        // frames below 1 read the first key
        {4.25f, {4.25f, 8.5f}}, // u = 0.425 between the keys at 0 and 10
        {10.0f, {10, 20}},
        {20.0f, {25, 10}},
        {29.5f, {39.25f, 0.5f}},
        {30.0f, {40, 0}},      // at or beyond frame count - 1 the last key
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        player->SetFrame(c.frame);
        ASSERT_EQ(1, player->Apply());
        EXPECT_NEAR(c.translation[0], player->Values(1)[0].v[0], 1e-4f);
        EXPECT_NEAR(c.translation[1], player->Values(1)[0].v[1], 1e-4f);
        EXPECT_EQ(MotionPlayer::kTranslationBit, player->Masks()[1]);
        EXPECT_EQ(MotionPlayer::kScaleBit, player->Masks()[2]);
        EXPECT_EQ(3.0f, player->Values(2)[2].v[1]); // a single key always
        EXPECT_EQ(0, player->Masks()[3]);           // not driven: mask 0, values kept
        EXPECT_EQ(1.0f, player->Values(3)[2].v[0]);
    }
    EXPECT_EQ(0, player->Masks()[-1]);
    EXPECT_EQ(1.0f, player->Values(-1)[1].v[3]);
}

TEST_F(MotionPlayerTest, RotationsSlerpOrKeepIdenticalKeysAndEulerChannelsSetBitFour) {
    MotionSetImageWriter writer = FourNodes();
    const float s = std::sqrt(0.5f);
    MotionSetMotion motion;
    motion.frameCount = 11;
    motion.tracks.push_back({0, {Channel(1, {0, 10}, {{0, 0, 0, 1}, {0, 0, s, s}})}});
    motion.tracks.push_back({1, {Channel(1, {0, 10}, {{0, s, 0, s}, {0, s, 0, s}})}});
    motion.tracks.push_back({2, {Channel(4, {0, 10}, {{0, 0, 0, 0}, {0, 0, 1, 0}})}});
    writer.motions = {motion};
    PlayerPtr player = Create(writer);
    ASSERT_NE(nullptr, player);
    player->SetMotion(0);
    player->SetFrame(5.0f);
    ASSERT_EQ(1, player->Apply());
    Quaternion expected;
    Quaternion::Slerp(&expected, Quaternion{0, 0, 0, 1}, Quaternion{0, 0, s, s}, 0.5f);
    EXPECT_FLOAT_EQ(expected.z, player->Values(0)[1].v[2]);
    EXPECT_FLOAT_EQ(expected.w, player->Values(0)[1].v[3]);
    EXPECT_EQ(s, player->Values(1)[1].v[1]); // identical keys: the key itself
    EXPECT_EQ(MotionPlayer::kEulerBit, player->Masks()[2]);
    Quaternion q1;
    QuaternionFromEuler(&q1, 0, 0, 1);
    EXPECT_FLOAT_EQ(0.5f * q1.z, player->Values(2)[1].v[2]); // q0 + (q1 - q0) x 0.5
    EXPECT_FLOAT_EQ(1.0f + 0.5f * (q1.w - 1.0f), player->Values(2)[1].v[3]);
}

TEST_F(MotionPlayerTest, MirrorTablesRedirectNodesAndFlipComponents) {
    MotionSetImageWriter writer = FourNodes();
    writer.mirrorTable = true;
    writer.nodes[1].mirrorTarget = 3;
    writer.nodes[1].mirrorFlags = 1u | (1u << 10) | (2u << 21); // negate x and z; y angle pi - a
    MotionSetMotion motion;
    motion.frameCount = 2;
    motion.tracks.push_back({1, {Channel(0, {0}, {{1, 2, 3, 1}}), Channel(4, {0}, {{0, 0.5f, 0, 0}})}});
    writer.motions = {motion};
    PlayerPtr player = Create(writer);
    ASSERT_NE(nullptr, player);
    player->SetMotion(0);
    player->mirror = 1;
    ASSERT_EQ(1, player->Apply());
    EXPECT_EQ(0, player->Masks()[1]);
    EXPECT_EQ(MotionPlayer::kTranslationBit | MotionPlayer::kEulerBit, player->Masks()[3]);
    EXPECT_EQ(-1.0f, player->Values(3)[0].v[0]);
    EXPECT_EQ(2.0f, player->Values(3)[0].v[1]);
    EXPECT_EQ(-3.0f, player->Values(3)[0].v[2]);
    Quaternion mirrored;
    QuaternionFromEuler(&mirrored, 0, 3.1415927f - 0.5f, 0);
    EXPECT_FLOAT_EQ(mirrored.y, player->Values(3)[1].v[1]);

    // Mirroring asked without a mirror table does nothing.
    PlayerPtr plain = Create(FourNodes());
    plain->SetMotion(0);
    plain->mirror = 1;
    EXPECT_EQ(0, plain->Apply());
}

TEST_F(MotionPlayerTest, GenericKindsWriteVectorsByChannelIndex) {
    MotionSetImageWriter writer = FourNodes();
    writer.kind = 2;
    writer.vectorsPerNode = 4;
    MotionSetMotion motion;
    motion.frameCount = 3;
    motion.format = 1;
    MotionSetChannel halves;
    halves.type = 3;
    halves.frames = {0, 2};
    halves.halves = {{0x3C00, 0x4000, 0, 0}, {0x4000, 0x4400, 0, 0}}; // (1, 2) then (2, 4)
    MotionSetChannel outside = halves;
    outside.type = 4; // not below the vectors per node: mask only
    motion.tracks.push_back({2, {halves, outside}});
    writer.motions = {motion};
    PlayerPtr player = Create(writer);
    ASSERT_NE(nullptr, player);
    EXPECT_EQ(4, player->GetStride());
    player->SetMotion(0);
    player->SetFrame(1.5f);
    ASSERT_EQ(1, player->Apply());
    EXPECT_EQ((1 << 3) | (1 << 4), player->Masks()[2]);
    EXPECT_FLOAT_EQ(1.75f, player->Values(2)[3].v[0]);
    EXPECT_FLOAT_EQ(3.5f, player->Values(2)[3].v[1]);
    EXPECT_EQ(0.0f, player->Values(3)[0].v[0]); // generic kinds start at zero
}

TEST_F(MotionPlayerTest, RefusesImagesWithOffsetsOrKeysOutsideThem) {
    const std::vector<uint8_t> whole = FourNodes().Write();
    ASSERT_NE(nullptr, PlayerPtr(MotionPlayer::Create(whole.data(), whole.size())));
    // Every cut of the image short of its end is refused (the values run to the end).
    for (size_t cut : {size_t{8}, size_t{0x30}, whole.size() / 2, whole.size() - 16}) {
        SCOPED_TRACE(cut);
        EXPECT_EQ(nullptr, PlayerPtr(MotionPlayer::Create(whole.data(), cut)));
    }
    MotionSetImageWriter noKeys = FourNodes();
    noKeys.motions[0]->tracks[1].channels[0].frames.clear();
    noKeys.motions[0]->tracks[1].channels[0].values.clear();
    EXPECT_EQ(nullptr, Create(noKeys));
    std::vector<uint8_t> badKind = whole;
    badKind[MotionPlayer::kKind] = 4;
    EXPECT_EQ(nullptr, PlayerPtr(MotionPlayer::Create(badKind.data(), badKind.size())));
    std::vector<uint8_t> noBlock = whole;
    std::memset(noBlock.data() + MotionPlayer::kNodeBlock, 0, 4);
    EXPECT_EQ(nullptr, PlayerPtr(MotionPlayer::Create(noBlock.data(), noBlock.size())));
    EXPECT_EQ(nullptr, MotionPlayer::Create(nullptr, 64));
}

TEST_F(MotionPlayerTest, NodeListsAnswerNamesTagsAndIdentifiers) {
    MotionSetImageWriter writer = FourNodes();
    writer.tag = -5;
    writer.identifiers = {11, 12};
    writer.nodes[3].name.clear();
    PlayerPtr player = Create(writer);
    ASSERT_NE(nullptr, player);
    const NodeNameList& nodes = player->GetNodes();
    EXPECT_EQ(4, nodes.Count());
    EXPECT_STREQ("Arm", nodes.GetName(1));
    EXPECT_EQ(nullptr, nodes.GetName(3));
    EXPECT_EQ(nullptr, nodes.GetName(4));
    EXPECT_EQ(2, nodes.Find("HAND"));
    EXPECT_EQ(-1, nodes.Find("Tail"));
    EXPECT_EQ(-5, nodes.GetTag());
    EXPECT_EQ(11u, nodes.GetIdA());
    EXPECT_EQ(12u, nodes.GetIdB());
    ASSERT_NE(nullptr, nodes.GetRestPose());
    EXPECT_EQ(1.0f, nodes.GetRestPose()[2].scale[0]);

    EmptyNodeList empty;
    empty.SetTag(3);
    EXPECT_EQ(-1, empty.GetTag());
    EXPECT_EQ(0, empty.Count());
    EXPECT_EQ(-1, empty.Find("Arm"));
    EXPECT_EQ(nullptr, empty.CloneInto(nullptr));
}

// A one-motion set over the named nodes, each driven node translated to `x` (first key).
MotionSetImageWriter PoseSet(std::vector<std::string> names, std::vector<std::pair<uint16_t, float>> driven,
                             std::array<uint32_t, 2> identifiers, uint8_t kind = 0) {
    MotionSetImageWriter writer;
    writer.kind = kind;
    writer.vectorsPerNode = 3;
    writer.identifiers = identifiers;
    for (const std::string& name : names) {
        MotionSetNode node;
        node.name = name;
        node.rest = {1, 2, 3, 1, 0, 0, 0, 1, 1, 1, 1, 1};
        writer.nodes.push_back(node);
    }
    MotionSetMotion motion;
    motion.frameCount = 2;
    for (const auto& [node, x] : driven) {
        motion.tracks.push_back({node, {Channel(0, {0}, {{x, 0, 0, 1}})}});
    }
    writer.motions = {motion};
    return writer;
}

TEST_F(MotionPlayerTest, CopyFromMatchesNodesByName) {
    PlayerPtr source = Create(PoseSet({"Root", "Arm", "Hand"}, {{1, 10.0f}, {2, 7.0f}}, {1, 1}));
    PlayerPtr target = Create(PoseSet({"hand", "Leg", "ARM"}, {}, {2, 2}));
    PlayerPtr generic = Create(PoseSet({"Arm"}, {}, {3, 3}, 2));
    ASSERT_NE(nullptr, source);
    ASSERT_NE(nullptr, target);
    source->SetMotion(0);
    ASSERT_EQ(1, source->Apply());
    target->Masks()[1] = 7;
    target->Values(1)[0].v[0] = 99.0f;
    EXPECT_EQ(1, target->CopyFrom(source.get()));
    EXPECT_EQ(MotionPlayer::kTranslationBit, target->Masks()[0]);
    EXPECT_EQ(7.0f, target->Values(0)[0].v[0]);
    EXPECT_EQ(10.0f, target->Values(2)[0].v[0]);
    EXPECT_EQ(0, target->Masks()[1]); // no namesake: the front entry
    EXPECT_EQ(0.0f, target->Values(1)[0].v[0]);
    EXPECT_EQ(1.0f, target->Values(1)[1].v[3]);
    EXPECT_EQ(1, target->CopyFrom(target.get()));
    EXPECT_EQ(0, target->CopyFrom(nullptr));
    EXPECT_EQ(0, target->CopyFrom(generic.get()));
}

TEST_F(MotionPlayerTest, BlendMixesByWeightAndFallsBackToRestOrMasks) {
    PlayerPtr first = Create(PoseSet({"Root", "Arm", "Hand"}, {{1, 10.0f}}, {1, 1}));
    PlayerPtr second = Create(PoseSet({"Arm", "Hand"}, {{0, 20.0f}, {1, 5.0f}}, {2, 2}));
    PlayerPtr destination = Create(PoseSet({"Root", "Arm", "Hand"}, {}, {3, 3}));
    for (MotionPlayer* player : {first.get(), second.get()}) {
        player->SetMotion(0);
        ASSERT_EQ(1, player->Apply());
    }
    struct Case {
        float weight;
        float arm;
        float hand;
    };
    const Case cases[] = {
        {0.0f, 10.0f, 0.0f}, {-1.0f, 10.0f, 0.0f}, {std::nanf(""), 10.0f, 0.0f}, // the first, exactly
        {1.0f, 20.0f, 5.0f}, {2.0f, 20.0f, 5.0f},                              // the second
        {0.5f, 15.0f, 3.0f}, // Hand: the first's rest x (1) mixed with the second's 5
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.weight);
        destination->Masks()[0] = 7;
        MotionBlendDesc desc{first.get(), second.get(), c.weight, 0};
        ASSERT_EQ(1, MotionPlayer::Blend(destination.get(), &desc));
        EXPECT_FLOAT_EQ(c.arm, destination->Values(1)[0].v[0]);
        EXPECT_FLOAT_EQ(c.hand, destination->Values(2)[0].v[0]);
        EXPECT_EQ(MotionPlayer::kTranslationBit, destination->Masks()[1]);
    }
    // Root has no namesake in the second: mask 0, or kept with flag bit 0; its vectors untouched.
    EXPECT_EQ(0, destination->Masks()[0]);
    destination->Masks()[0] = 5;
    destination->Values(0)[0].v[0] = 42.0f;
    MotionBlendDesc keep{first.get(), second.get(), 0.5f, 1};
    ASSERT_EQ(1, MotionPlayer::Blend(destination.get(), &keep));
    EXPECT_EQ(5, destination->Masks()[0]);
    EXPECT_EQ(42.0f, destination->Values(0)[0].v[0]);

    // The destination as the first source at weight 0: nothing changes.
    const float before = first->Values(1)[0].v[0];
    MotionBlendDesc self{first.get(), second.get(), 0.0f, 0};
    EXPECT_EQ(1, MotionPlayer::Blend(first.get(), &self));
    EXPECT_EQ(before, first->Values(1)[0].v[0]);

    MotionBlendDesc missing{first.get(), nullptr, 0.5f, 0};
    EXPECT_EQ(0, MotionPlayer::Blend(destination.get(), &missing));
    PlayerPtr genericA = Create(PoseSet({"Arm"}, {}, {4, 4}, 2));
    PlayerPtr genericB = Create(PoseSet({"Arm"}, {}, {5, 5}, 2));
    MotionBlendDesc generic{genericA.get(), genericB.get(), 0.5f, 0};
    EXPECT_EQ(0, MotionPlayer::Blend(genericA.get(), &generic));
}

TEST_F(MotionPlayerTest, SingleTargetBlendMixesNodeZeroWithDefaults) {
    PlayerPtr first = Create(PoseSet({"Cam"}, {}, {1, 1}, 1));
    PlayerPtr second = Create(PoseSet({"Cam"}, {}, {2, 2}, 1));
    PlayerPtr destination = Create(PoseSet({"Cam"}, {}, {3, 3}, 1));
    first->Masks()[0] = 0x5; // vectors 0 and 2
    first->Values(0)[0] = MotionVector{{2, 4, 6, 8}};
    first->Values(0)[2] = MotionVector{{10, 20, 30, 40}};
    second->Masks()[0] = 0x1;
    second->Values(0)[0] = MotionVector{{4, 8, 12, 16}};
    destination->Values(0)[2] = MotionVector{{-1, -1, -7, -9}};
    MotionBlendDesc desc{first.get(), second.get(), 0.5f, 0};
    ASSERT_EQ(1, MotionPlayer::Blend(destination.get(), &desc));
    EXPECT_EQ(0x5, destination->Masks()[0]);
    EXPECT_EQ(3.0f, destination->Values(0)[0].v[0]);
    EXPECT_EQ(12.0f, destination->Values(0)[0].v[3]);
    EXPECT_EQ(5.0f, destination->Values(0)[2].v[0]); // the second contributes (0, 0)
    EXPECT_EQ(10.0f, destination->Values(0)[2].v[1]);
    EXPECT_EQ(-7.0f, destination->Values(0)[2].v[2]); // z and w left as they were
    EXPECT_EQ(-9.0f, destination->Values(0)[2].v[3]);
}

} // namespace
} // namespace Vantor
