#include "engine/core/model/Skeleton.h"

#include "engine/core/LogTestSupport.h"
#include "engine/core/model/ModelInstanceRegistries.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace Vantor {
namespace {

// Builds model resources with a skeleton section (at 64) and an attach-point table.
class SkeletonResourceBuilder {
public:
    struct Bone {
        std::string name; // empty: no name
        float position[3];
    };
    std::vector<Bone> bones;
    std::vector<uint16_t> constraintKinds;
    std::vector<std::pair<std::string, std::string>> attachPoints; // bone name, point name
    int32_t identity[2] = {0, 0};

    std::vector<uint8_t> Build() {
        bytes.assign(64, 0);
        const uint32_t section = Grow(36);
        Put<uint32_t>(16, section);
        const uint16_t n = static_cast<uint16_t>(bones.size());
        Put<uint16_t>(section, n);
        Put<int16_t>(section + 2, 7);
        const uint32_t hierarchy = Grow(8 * n);
        const uint32_t names = Grow(4 * n);
        const uint32_t rest = Grow(48 * n);
        const uint32_t matrices = Grow(64 * n);
        const uint32_t second = Grow(8 * n);
        Put<uint32_t>(section + 4, hierarchy - section);
        Put<uint32_t>(section + 8, names - section);
        Put<uint32_t>(section + 12, rest - section);
        Put<uint32_t>(section + 16, matrices - section);
        Put<uint32_t>(section + 24, second - section);
        Put<int32_t>(section + 28, identity[0]);
        Put<int32_t>(section + 32, identity[1]);
        for (size_t i = 0; i < bones.size(); ++i) {
            Put<uint8_t>(hierarchy + 8 * i, static_cast<uint8_t>(i));
            Put<uint8_t>(second + 8 * i, static_cast<uint8_t>(100 + i));
            BoneTransform transform;
            std::memcpy(transform.position, bones[i].position, 12);
            Put<BoneTransform>(rest + 48 * i, transform);
            Put<float>(matrices + 64 * i, static_cast<float>(i));
            if (!bones[i].name.empty()) {
                const uint32_t text = Grow(bones[i].name.size() + 1);
                std::memcpy(bytes.data() + text, bones[i].name.c_str(), bones[i].name.size() + 1);
                Put<uint32_t>(names + 4 * i, text - section);
            }
        }
        if (!constraintKinds.empty()) {
            const uint32_t list = Grow(4);
            Put<uint32_t>(section + 20, list - section);
            Put<uint8_t>(list, static_cast<uint8_t>(constraintKinds.size()));
            for (size_t i = 0; i < constraintKinds.size(); ++i) {
                const uint32_t record = Grow(4 + 20);
                Put<uint16_t>(record, constraintKinds[i]);
                Put<uint16_t>(record + 2, i + 1 < constraintKinds.size() ? 24 : 0);
                Put<uint8_t>(record + 4, static_cast<uint8_t>(0x10 + i));
            }
        }
        if (!attachPoints.empty()) {
            const uint32_t table = Grow(24);
            Put<uint32_t>(24, table);
            Put<int32_t>(table + 16, static_cast<int32_t>(attachPoints.size()));
            const uint32_t offsets = Grow(4 * attachPoints.size());
            Put<uint32_t>(table + 20, offsets - table);
            for (size_t i = 0; i < attachPoints.size(); ++i) {
                const uint32_t record = Grow(56);
                Put<uint32_t>(offsets + 4 * i, record - table);
                BoneTransform transform;
                transform.position[0] = 2.0f;
                transform.scale[0] = 3.0f;
                Put<BoneTransform>(record, transform);
                const uint32_t bone = Grow(attachPoints[i].first.size() + 1);
                std::memcpy(bytes.data() + bone, attachPoints[i].first.c_str(), attachPoints[i].first.size() + 1);
                const uint32_t name = Grow(attachPoints[i].second.size() + 1);
                std::memcpy(bytes.data() + name, attachPoints[i].second.c_str(), attachPoints[i].second.size() + 1);
                Put<uint32_t>(record + 48, bone - record);
                Put<uint32_t>(record + 52, name - record);
            }
        }
        return bytes;
    }

private:
    uint32_t Grow(size_t n) {
        const uint32_t at = static_cast<uint32_t>(bytes.size());
        bytes.resize(bytes.size() + n, 0);
        return at;
    }
    template <class T> void Put(size_t offset, T value) { std::memcpy(bytes.data() + offset, &value, sizeof(T)); }

    std::vector<uint8_t> bytes;
};

struct SkeletonDeleter {
    void operator()(Skeleton* skeleton) const { ReleaseSharedSkeleton(nullptr, skeleton); }
};
using SkeletonPtr = std::unique_ptr<Skeleton, SkeletonDeleter>;

SkeletonPtr MakeSkeleton(SkeletonResourceBuilder& builder) {
    const std::vector<uint8_t> bytes = builder.Build();
    return SkeletonPtr(CreateSkeleton(bytes.data(), bytes.size(), 0));
}

class SkeletonTest : public ::testing::Test {
protected:
    ModelInstanceRegistries m_registries;
};

TEST_F(SkeletonTest, TheSectionIsCopiedAndBonesAreFoundByUpperCasedName) {
    SkeletonResourceBuilder builder;
    builder.bones = {{"Root", {0, 0, 0}}, {"Head", {0, 2, 0}}, {"", {1, 0, 0}}, {"HEAD", {0, 3, 0}}};
    builder.constraintKinds = {0, 1, 0, 5};
    builder.identity[0] = 11;
    builder.identity[1] = 12;
    SkeletonPtr skeleton = MakeSkeleton(builder);
    ASSERT_NE(nullptr, skeleton);
    EXPECT_EQ(4, skeleton->GetBoneCount());
    EXPECT_EQ(7, skeleton->sectionValue);
    EXPECT_EQ(1, skeleton->header.referenceCount.load());
    EXPECT_EQ(11, skeleton->GetIdentity(0));
    EXPECT_EQ(12, skeleton->GetIdentity(1));
    // A later bone with the same upper-cased name replaces the earlier in the index.
    for (const char* name : {"HEAD", "head", "Head"}) {
        EXPECT_EQ(3, skeleton->FindBoneIndex(name)) << name;
    }
    EXPECT_EQ(0, skeleton->FindBoneIndex("root"));
    EXPECT_EQ(-1, skeleton->FindBoneIndex(""));
    EXPECT_EQ(-1, skeleton->FindBoneIndex("tail"));
    ASSERT_EQ(4u, skeleton->hierarchy.size());
    EXPECT_EQ(2, skeleton->hierarchy[2][0]);
    EXPECT_EQ(103, skeleton->secondTable[3][0]);
    EXPECT_EQ(3.0f, skeleton->matrices[3].m[0][0]);
    EXPECT_EQ(2.0f, skeleton->GetRestTransform(1)->position[1]);
    const BoneTransform* fallback = skeleton->GetRestTransform(-1);
    ASSERT_NE(nullptr, fallback);
    EXPECT_EQ(1.0f, fallback->position[3]);
    EXPECT_EQ(1.0f, fallback->rotation[3]);
    EXPECT_EQ(1.0f, fallback->scale[2]);
    // Kinds 0, 1, 0 (and an unknown kind): two kind-0 entries and one kind-1, in list order.
    ASSERT_EQ(2u, skeleton->constraintsKind0.size());
    ASSERT_EQ(1u, skeleton->constraintsKind1.size());
    EXPECT_EQ(0x10, skeleton->constraintsKind0[0][0]);
    EXPECT_EQ(0x12, skeleton->constraintsKind0[1][0]);
    EXPECT_EQ(0x11, skeleton->constraintsKind1[0][0]);
}

TEST_F(SkeletonTest, EmptyAbsentAndDamagedSections) {
    SkeletonResourceBuilder none;
    SkeletonPtr empty = MakeSkeleton(none);
    ASSERT_NE(nullptr, empty);
    EXPECT_EQ(0, empty->GetBoneCount());
    EXPECT_EQ(-1, empty->FindBoneIndex("x"));

    std::vector<uint8_t> absent(32, 0);
    SkeletonPtr noSection(CreateSkeleton(absent.data(), absent.size(), 5));
    ASSERT_NE(nullptr, noSection);
    EXPECT_EQ(-1, noSection->sectionValue);
    EXPECT_EQ(5u, noSection->header.instanceId);

    SkeletonResourceBuilder builder;
    builder.bones = {{"Root", {0, 0, 0}}, {"Arm", {1, 0, 0}}};
    builder.constraintKinds = {0, 1};
    const std::vector<uint8_t> good = builder.Build();
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases;
    cases.push_back({"cut in the middle", std::vector<uint8_t>(good.begin(), good.begin() + 200)});
    {
        std::vector<uint8_t> bad = good;
        const uint32_t far = 0x7FFFFFF0;
        std::memcpy(bad.data() + 64 + 12, &far, 4); // rest table offset
        cases.push_back({"table offset past the end", bad});
    }
    {
        std::vector<uint8_t> bad = good;
        const uint16_t many = 60000;
        std::memcpy(bad.data() + 64, &many, 2); // bone count
        cases.push_back({"count past the end", bad});
    }
    {
        SkeletonResourceBuilder named;
        named.bones = {{"Root", {0, 0, 0}}};
        std::vector<uint8_t> bad = named.Build();
        bad.back() = 'x'; // the last text (the only name) loses its terminator
        cases.push_back({"name without terminator", bad});
    }
    {
        std::vector<uint8_t> bad = good;
        const uint32_t far = 0x7FFFFFF0;
        std::memcpy(bad.data() + 16, &far, 4);
        cases.push_back({"section past the end", bad});
    }
    for (const Case& c : cases) {
        SkeletonPtr made(CreateSkeleton(c.bytes.data(), c.bytes.size(), 0));
        EXPECT_EQ(nullptr, made) << c.name;
    }
    EXPECT_TRUE(Testing::LogHas("Model", "skeleton not made"));
}

TEST(SkeletonWithoutRegistryTest, NoSkeletonIsMadeWithoutTheRegistry) {
    SkeletonResourceBuilder builder;
    const std::vector<uint8_t> bytes = builder.Build();
    EXPECT_EQ(nullptr, CreateSkeleton(bytes.data(), bytes.size(), 0));
}

TEST_F(SkeletonTest, AttachPointsBindTheirBonesOnceAndCarryTheirMatrix) {
    SkeletonResourceBuilder builder;
    builder.bones = {{"Root", {0, 0, 0}}, {"Hand_R", {1, 0, 0}}};
    builder.attachPoints = {{"hand_r", "Sword"}, {"missing", "Shield"}};
    const std::vector<uint8_t> bytes = builder.Build();
    SkeletonPtr skeleton(CreateSkeleton(bytes.data(), bytes.size(), 0));
    ASSERT_NE(nullptr, skeleton);
    AttachPointList list(skeleton.get());
    ASSERT_EQ(2, list.AddFromResource(bytes.data(), bytes.size()));
    AttachPoint* sword = list.Get(0);
    ASSERT_NE(nullptr, sword);
    EXPECT_EQ("Sword", sword->name);
    EXPECT_EQ(1, sword->bone);
    EXPECT_EQ(0, sword->listIndex);
    EXPECT_EQ(-1, list.Get(1)->bone);
    // Identity rotation, rows scaled by (3, 1, 1), position (2, 0, 0, 1) as the fourth row.
    EXPECT_FLOAT_EQ(3.0f, sword->matrix.m[0][0]);
    EXPECT_FLOAT_EQ(1.0f, sword->matrix.m[1][1]);
    EXPECT_FLOAT_EQ(2.0f, sword->matrix.m[3][0]);
    EXPECT_FLOAT_EQ(1.0f, sword->matrix.m[3][3]);
    EXPECT_EQ(3.0f, sword->transforms[2].scale[0]);

    EXPECT_EQ(-1, list.Add(sword)); // already in a list
    EXPECT_EQ(2, list.GetCount());
    AttachPoint* loose = CreateAttachPoint(nullptr, "loose", BoneTransform{});
    ASSERT_NE(nullptr, loose);
    EXPECT_FALSE(loose->hasBoneName);
    EXPECT_EQ(2, list.Add(loose));
    EXPECT_EQ(-1, loose->bone);

    std::vector<uint8_t> damaged = bytes;
    damaged.resize(damaged.size() - 3);
    AttachPointList other(skeleton.get());
    EXPECT_EQ(-1, other.AddFromResource(damaged.data(), damaged.size()));
    EXPECT_EQ(0, other.GetCount());
}

TEST_F(SkeletonTest, RetargetMapsMatchNamesIgnoringCaseAndScaleByRestLengths) {
    SkeletonResourceBuilder sourceBuilder;
    sourceBuilder.bones = {{"Root", {0, 0, 0}}, {"Arm", {0, 4, 0}}, {"Tail", {0, 0, 5}}, {"Leg", {3, 0, 0}}};
    SkeletonResourceBuilder targetBuilder;
    targetBuilder.bones = {{"ROOT", {0, 0, 0}}, {"leg", {0, 0, 0}}, {"arm", {0, 2, 0}}, {"Arm", {0, 9, 0}}};
    SkeletonPtr source = MakeSkeleton(sourceBuilder);
    SkeletonPtr target = MakeSkeleton(targetBuilder);
    ASSERT_NE(nullptr, source);
    ASSERT_NE(nullptr, target);
    auto cache = std::make_unique<BoneRetargetCache>(source.get());
    const BoneRetargetMap* map = cache->Get(target.get());
    ASSERT_NE(nullptr, map);
    EXPECT_EQ(0, map->GetTargetBone(0));
    EXPECT_EQ(2, map->GetTargetBone(1)); // the first match
    EXPECT_EQ(-1, map->GetTargetBone(2));
    EXPECT_EQ(1, map->GetTargetBone(3));
    EXPECT_EQ(0, map->IsIdentity());
    EXPECT_FLOAT_EQ(1.0f, map->GetScale(0)); // zero-length target rest position
    EXPECT_FLOAT_EQ(2.0f, map->GetScale(1)); // 4 / 2
    EXPECT_FLOAT_EQ(5.0f, map->GetScale(2)); // no target bone: the source length
    EXPECT_FLOAT_EQ(1.0f, map->GetScale(3)); // zero-length target
    // Equal non-zero identity pairs share the identity map.
    sourceBuilder.identity[0] = targetBuilder.identity[0] = 4;
    sourceBuilder.identity[1] = targetBuilder.identity[1] = 9;
    SkeletonPtr a = MakeSkeleton(sourceBuilder);
    SkeletonPtr b = MakeSkeleton(targetBuilder);
    BoneRetargetCache shared(a.get());
    const BoneRetargetMap* identity = shared.Get(b.get());
    EXPECT_EQ(&BoneRetargetMap::GetSharedIdentity(), identity);
    EXPECT_EQ(7, identity->GetTargetBone(7));
    EXPECT_EQ(1.0f, identity->GetScale(7));
    EXPECT_EQ(1, identity->IsIdentity());
}

TEST_F(SkeletonTest, TheCacheKeepsFifteenMapsAndHitsDoNotReorder) {
    SkeletonResourceBuilder sourceBuilder;
    sourceBuilder.bones = {{"Root", {0, 1, 0}}};
    sourceBuilder.identity[0] = 1000;
    sourceBuilder.identity[1] = 1;
    SkeletonPtr source = MakeSkeleton(sourceBuilder);
    std::vector<SkeletonPtr> targets;
    for (int32_t i = 0; i < 17; ++i) {
        SkeletonResourceBuilder builder;
        builder.bones = {{"root", {0, 1, 0}}};
        builder.identity[0] = i + 1;
        builder.identity[1] = 2;
        targets.push_back(MakeSkeleton(builder));
    }
    BoneRetargetCache cache(source.get());
    for (int32_t i = 0; i < 16; ++i) {
        ASSERT_NE(nullptr, cache.Get(targets[static_cast<size_t>(i)].get()));
    }
    EXPECT_EQ(16, cache.GetComputeCount());
    const BoneRetargetMap* sixteenth = cache.Get(targets[15].get());
    EXPECT_EQ(16, cache.GetComputeCount()); // still cached
    EXPECT_EQ(1, sixteenth->IsIdentity());
    cache.Get(targets[1].get()); // the second is still there
    EXPECT_EQ(16, cache.GetComputeCount());
    cache.Get(targets[0].get()); // the first was dropped: rebuilt
    EXPECT_EQ(17, cache.GetComputeCount());
    cache.Get(targets[15].get());
    EXPECT_EQ(17, cache.GetComputeCount());
}

} // namespace
} // namespace Vantor
