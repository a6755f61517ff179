#include "game/battle/BattleEffect.h"

#include "engine/graphics/Animation.h"
#include "tools/AnimationImageWriter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Vantor::Velk {
namespace {

class BattleEffectObjectDouble : public EffectObject {
public:
    explicit BattleEffectObjectDouble(std::vector<std::string>* log) : m_log(log) {}
    void Update() override {}
    void Draw(Kestra::EmDrawContext*) override { m_log->push_back("draw " + std::to_string(tag)); }
    bool IsFinished() const override { return finished; }
    void SetSpeed(float speed) override { lastSpeed = speed; }
    void SetScale(float) override {}
    void SetMatrix(const Matrix44&, int) override {}

    int tag = 0;
    bool finished = false;
    float lastSpeed = 0.0f;

private:
    std::vector<std::string>* m_log;
};

// Both managers, with a package loader double: "fx/<n>.eepk" loads one emitter and one model part
// whose clip has n frames; "bad.eepk" fails.
class BattleEffectTest : public ::testing::Test {
protected:
    void SetUp() override {
        BattleEffect::CreateManagers();
        EffectFile::SetLoader([this](EffectFile& file, const std::string& path, int32_t effectNumber) {
            if (path == "bad.eepk") {
                return -1;
            }
            auto effect = std::make_unique<BattleEffectObjectDouble>(&log);
            effect->tag = effectNumber;
            emitters.push_back(effect.get());
            file.emitters.push_back({std::move(effect)});
            EffectModelPart model;
            ::Velk::Tools::AnimationImageWriter clip;
            clip.clips.push_back({});
            clip.clips[0].frameCount = static_cast<uint16_t>(std::stoi(path.substr(3)));
            model.animationFile = std::make_shared<std::vector<uint8_t>>(clip.Write());
            model.animation.reset(Animation::Create());
            model.animation->Load(model.animationFile->data(), model.animationFile->size());
            file.models.push_back(std::move(model));
            return 0;
        });
    }
    void TearDown() override {
        EffectFile::SetLoader(nullptr);
        BattleEffect::ReleaseManagers();
    }
    Animation* PlayerOf(EffectHandle handle) {
        return BattleEffect::GetManager(0)->Get(handle)->file->models[0].animation.get();
    }

    std::vector<std::string> log;
    std::vector<BattleEffectObjectDouble*> emitters;
};

TEST_F(BattleEffectTest, KillClearsTheSlotAndZeroTouchesNothing) {
    EffectHandle slot = 0;
    BattleEffect::Kill(&slot);
    EXPECT_EQ(slot, 0u);
    BattleEffect::Create(&slot, "fx/5.eepk", 1, 1);
    ASSERT_NE(slot, 0u);
    EffectInstance* instance = BattleEffect::GetManager(0)->Get(slot);
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(BattleEffect::GetManager(1)->Get(slot), nullptr);
    EXPECT_EQ(BattleEffect::GetManager(0)->GetSecondListSize(), 1u);
    BattleEffect::Kill(&slot);
    EXPECT_EQ(slot, 0u);
    EXPECT_NE(instance->flags & kEffectKill, 0u);
    EffectHandle foreign = 12345;
    BattleEffect::Kill(&foreign); // no manager knows it: only the slot is cleared
    EXPECT_EQ(foreign, 0u);
}

TEST_F(BattleEffectTest, AFailedCreateStillKillsTheOldEffectAndLeavesZero) {
    EffectHandle slot = 0;
    BattleEffect::CreateSecondary(&slot, "fx/5.eepk", 0, 1);
    EffectInstance* old = BattleEffect::GetManager(1)->Get(slot);
    ASSERT_NE(old, nullptr);
    BattleEffect::CreateSecondary(&slot, "bad.eepk", 0, 1);
    EXPECT_EQ(slot, 0u);
    EXPECT_NE(old->flags & kEffectKill, 0u);
    // Without table effects the package creation fails the same way.
    BattleEffect::Create(&slot, "fx/5.eepk", 0, 1);
    EffectInstance* current = BattleEffect::GetManager(0)->Get(slot);
    BattleEffect::CreateFromPackage(&slot, 3, 4);
    EXPECT_EQ(slot, 0u);
    EXPECT_NE(current->flags & kEffectKill, 0u);
}

TEST_F(BattleEffectTest, UnknownHandlesLeaveEverythingUntouched) {
    EffectHandle slot = 0;
    BattleEffect::Create(&slot, "fx/5.eepk", 0, 1);
    const EffectHandle stranger = slot ^ 0x10000; // another address, outside both pools
    Vector4 out{7.0f, 7.0f, 7.0f, 7.0f};
    BattleEffect::GetPosition(0, &out);
    BattleEffect::GetPosition(stranger, &out);
    BattleEffect::GetScale(stranger, &out);
    EXPECT_EQ(out, (Vector4{7.0f, 7.0f, 7.0f, 7.0f}));
    BattleEffect::SetPosition(stranger, {1.0f, 1.0f, 1.0f, 1.0f});
    BattleEffect::Hide(stranger);
    BattleEffect::MarkKill(stranger);
    EffectInstance* instance = BattleEffect::GetManager(0)->Get(slot);
    EXPECT_EQ(instance->position, (Vector4{0.0f, 0.0f, 0.0f, 1.0f}));
    EXPECT_EQ(instance->flags, 0u);
    EXPECT_TRUE(BattleEffect::IsFinished(0));
    EXPECT_TRUE(BattleEffect::IsFinished(stranger));

    BattleEffect::SetPosition(slot, {1.0f, 2.0f, 3.0f, 1.0f});
    BattleEffect::GetPosition(slot, &out);
    EXPECT_EQ(out, (Vector4{1.0f, 2.0f, 3.0f, 1.0f}));
    BattleEffect::SetUniformScale(slot, 2.0f);
    BattleEffect::GetScale(slot, &out);
    EXPECT_EQ(out, (Vector4{2.0f, 2.0f, 2.0f, 1.0f}));
    EXPECT_FALSE(BattleEffect::IsFinished(slot));
    emitters.back()->finished = true;
    EXPECT_TRUE(BattleEffect::IsFinished(slot));
    BattleEffect::SetSpeed(slot, 0.5f);
    EXPECT_EQ(emitters.back()->lastSpeed, 0.5f);
    EXPECT_EQ(instance->file->models[0].speed, 0.5f);
}

TEST_F(BattleEffectTest, ModelFramesHoldAtTheLastFrameAndWrapAtSixteenBits) {
    EffectHandle slot = 0;
    BattleEffect::Create(&slot, "fx/10.eepk", 0, 1);
    Animation* player = PlayerOf(slot);
    const struct {
        uint32_t frame;
        uint32_t expected;
    } cases[] = {{4, 4u << 16}, {500, 9u << 16}, {65535, 9u << 16}, {65536 + 2, 2u << 16}};
    for (const auto& c : cases) {
        player->Evaluate();
        const uint32_t before = player->GetTime();
        BattleEffect::SetModelFrame(slot, static_cast<uint16_t>(c.frame));
        EXPECT_EQ(player->GetTime(), c.expected) << c.frame;
        // Only a new time asks for a new evaluation.
        EXPECT_EQ(before == c.expected, player->IsEvaluated()) << c.frame;
    }
    // A clip without frames is left alone (its last frame would wrap).
    EffectHandle empty = 0;
    BattleEffect::Create(&empty, "fx/0.eepk", 0, 1);
    BattleEffect::SetModelFrame(empty, 3);
    EXPECT_EQ(PlayerOf(empty)->GetTime(), 0u);
    BattleEffect::SelectClip(slot, 5); // out of range: no clip
    EXPECT_EQ(player->GetClipIndex(), -1);
}

TEST_F(BattleEffectTest, RunManagersDrawsBothForTwoAndNothingForThree) {
    EffectHandle primary = 0;
    EffectHandle secondary = 0;
    BattleEffect::Create(&primary, "fx/1.eepk", 10, 1);
    BattleEffect::CreateSecondary(&secondary, "fx/1.eepk", 20, 1);
    BattleEffect::RunManagers(nullptr, 2, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"draw 10", "draw 20"}));
    log.clear();
    BattleEffect::RunManagers(nullptr, 3, 1);
    BattleEffect::RunManagers(nullptr, 1, 0); // another pass
    EXPECT_TRUE(log.empty());
    BattleEffect::Hide(secondary);
    BattleEffect::RunManagers(nullptr, 1, 1);
    EXPECT_TRUE(log.empty());
    BattleEffect::Show(secondary);
    BattleEffect::RunManagers(nullptr, 1, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"draw 20"}));
}

TEST_F(BattleEffectTest, AttachingToBothManagersFlagsTheSecondRegistration) {
    struct Group : EffectDrawableGroup {
        void Draw(Kestra::EmDrawContext*) override {}
    };
    struct Pose : EffectPoseSource {
        void ApplyPose(int32_t flag) override { flags.push_back(flag); }
        std::vector<int32_t> flags;
    };
    auto group = std::make_shared<Group>();
    auto pose = std::make_shared<Pose>();
    BattleEffect::AttachModel(group, pose, 2);
    EXPECT_EQ(BattleEffect::GetManager(0)->GetAttachmentCount(), 1u);
    EXPECT_EQ(BattleEffect::GetManager(1)->GetAttachmentCount(), 1u);
    BattleEffect::AttachModel(group, pose, 0); // already registered this frame: flag 1
    BattleEffect::AttachModel(group, pose, 3); // no such manager
    BattleEffect::DrawAttachedModel(nullptr, pose.get());
    EXPECT_EQ(pose->flags, (std::vector<int32_t>{0, 1}));
    pose->flags.clear();
    BattleEffect::RunManagers(nullptr, 1, 1);
    EXPECT_EQ(pose->flags, (std::vector<int32_t>{1}));
    BattleEffect::UpdateManagers();
    EXPECT_EQ(BattleEffect::GetManager(0)->GetAttachmentCount(), 0u);
}

} // namespace
} // namespace Vantor::Velk
