#include "game/battle/BattleResourceUsers.h"

#include "game/battle/BattleCore.h"
#include "game/battle/BattleEffect.h"
#include "game/battle/chara/BattleCharaModel.h"
#include "game/render/EffectFile.h"
#include "game/render/EffectManager.h"
#include "game/render/EffectObjectTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace Vantor::Velk {
namespace {

class BattleResourceUsersEffect : public RenderTesting::IdleEffectObject {};

TEST(BattleResourceUsersTest, OnlyTableEffectsOfTheSlotInManagerOneAreMarked) {
    BattleEffect::CreateManagers();
    EffectManager::SetTableEffectFactory(
        [](int32_t, int32_t, int32_t, float) { return std::make_unique<BattleResourceUsersEffect>(); });
    EffectFile::SetLoader([](EffectFile& file, const std::string&, int32_t) {
        file.emitters.push_back({std::make_unique<BattleResourceUsersEffect>()});
        return 0;
    });
    EffectManager& second = *BattleEffect::GetManager(1);
    EffectManager& first = *BattleEffect::GetManager(0);
    EffectInstance* match = second.Get(second.CreateScaled(3, 4, 1, 1.0f));
    EffectInstance* otherColumn = second.Get(second.CreateScaled(3, 5, 1, 1.0f));
    EffectInstance* inFirst = first.Get(first.CreateScaled(3, 4, 1, 1.0f));
    EffectInstance* fromPackage = second.CreateFromFile("fx.eepk", 0, 1);
    ASSERT_NE(nullptr, match);
    ASSERT_NE(nullptr, otherColumn);
    ASSERT_NE(nullptr, inFirst);
    ASSERT_NE(nullptr, fromPackage);
    fromPackage->category = 3;
    fromPackage->slot = 4;

    BattleResourceUsers users(nullptr);
    users.ReleaseSlotEffects(3, 4);
    EXPECT_NE(0u, match->flags & kEffectKill);
    EXPECT_EQ(0u, otherColumn->flags & kEffectKill);
    EXPECT_EQ(0u, inFirst->flags & kEffectKill);
    EXPECT_EQ(0u, fromPackage->flags & kEffectKill);

    EffectFile::SetLoader(nullptr);
    EffectManager::SetTableEffectFactory(nullptr);
    BattleEffect::ReleaseManagers();
}

TEST(BattleResourceUsersTest, MotionEventsAndUnitFlagsOfTheBattle) {
    BattleManager manager;
    manager.Begin();
    BattleUnit* unit = manager.GetTeam(1)->AddUnit(2, 5);
    ASSERT_NE(nullptr, unit);
    unit->chara.model = std::make_unique<BattleCharaModel>();
    uint8_t image[32] = {};
    uint8_t kept[32] = {};
    unit->chara.model->AddMotion("p", 0, 1, 0, image, sizeof(image));
    unit->chara.model->AddMotion("p", 1, 1, 1, kept, sizeof(kept));
    EXPECT_EQ('!', image[0]); // marked ready when registered

    BattleResourceUsers users(&manager);
    users.ForgetMotionEvents(image);
    EXPECT_EQ(nullptr, unit->chara.model->motionEvents[0]);
    EXPECT_EQ(kept, unit->chara.model->motionEvents[1]);

    manager.GetState().unitOverrides[9 + 4] = 1;
    EXPECT_EQ(1, users.GetUnitVoiceFlag(1, 4));
    EXPECT_EQ(0, users.GetUnitVoiceFlag(0, 4));
    EXPECT_EQ(0, users.GetUnitVoiceFlag(2, 0));
    EXPECT_EQ(0, users.GetUnitVoiceFlag(1, 9));
    EXPECT_EQ(0, BattleResourceUsers(nullptr).GetUnitVoiceFlag(1, 4));
}

} // namespace
} // namespace Vantor::Velk
