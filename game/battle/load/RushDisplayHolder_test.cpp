#include "game/battle/load/RushDisplayHolder.h"

#include "game/battle/BattleSheetTestSupport.h"
#include "game/battle/PerfectRushController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Vantor::Velk {
namespace {

// A battle sprite sheet of 32 layouts whose last (file 31) holds the ten rush scenes, and a layout
// manager with its pool.
class RushDisplayHolderTest : public TestSupport::BattleSheetTest {
protected:
    void SetUp() override {
        TestSupport::BattleSheetTest::SetUp();
        std::vector<std::string> scenes;
        for (int32_t scene = 0; scene < PerfectRushController::kAnimCount; ++scene) {
            scenes.push_back("Rush" + std::to_string(scene));
        }
        StartBattleSheet(32, {{PerfectRushController::kLayoutFile, scenes}});
    }

    // The display's animations that are made and not released.
    static int32_t LiveAnims(const PerfectRushController& display) {
        int32_t live = 0;
        for (int32_t scene = 0; scene < PerfectRushController::kAnimCount; ++scene) {
            const LayoutAnim* record = LayoutAnim::FromHandle(display.GetAnim(scene));
            live += record != nullptr && (record->flags & LayoutAnimFlag::Release) == 0 ? 1 : 0;
        }
        return live;
    }
};

TEST_F(RushDisplayHolderTest, PrepareTwiceMakesOneStateAndKeepsTenHiddenAnims) {
    RushDisplayHolder holder;
    EXPECT_EQ(RushDisplayHolder::GetInstance(), &holder);
    holder.Prepare();
    RushState* first = holder.GetRush();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->phase, 0);
    EXPECT_EQ(first->flag, 1);
    ASSERT_NE(first->display, nullptr);
    EXPECT_EQ(LiveAnims(*first->display), 10);
    std::vector<const LayoutAnim*> firstRecords;
    for (int32_t scene = 0; scene < PerfectRushController::kAnimCount; ++scene) {
        const LayoutAnim* record = LayoutAnim::FromHandle(first->display->GetAnim(scene));
        ASSERT_NE(record, nullptr) << scene;
        EXPECT_EQ(record->sheetId, 0);
        EXPECT_EQ(record->fileIndex, PerfectRushController::kLayoutFile);
        EXPECT_EQ(record->sceneIndex, scene);
        EXPECT_NE(record->flags & LayoutAnimFlag::Hidden, 0u);
        EXPECT_NE(record->flags & LayoutAnimFlag::Paused, 0u); // held at frame 0
        EXPECT_EQ(record->frame, 0.0f);
        // Scenes 6 to 9 sit at the screen centre offset; the others have none.
        const bool centred = scene >= PerfectRushController::kFirstCentredScene;
        EXPECT_EQ((record->flags & LayoutAnimFlag::Offset) != 0, centred) << scene;
        EXPECT_EQ(record->offset[0], centred ? 640.0f : 0.0f) << scene;
        EXPECT_EQ(record->offset[1], centred ? 360.0f : 0.0f) << scene;
        firstRecords.push_back(record);
    }
    first->phase = 3;
    holder.Prepare();
    EXPECT_EQ(holder.GetRush(), first); // one state
    EXPECT_EQ(first->phase, 3);
    // The first ten were marked released (not leaked) and ten new ones were made.
    for (const LayoutAnim* record : firstRecords) {
        EXPECT_NE(record->flags & LayoutAnimFlag::Release, 0u);
    }
    EXPECT_EQ(LiveAnims(*first->display), 10);
    holder.End();
    EXPECT_EQ(holder.GetRush(), nullptr);
    holder.End(); // nothing to end
    EXPECT_EQ(holder.GetRush(), nullptr);
}

TEST_F(RushDisplayHolderTest, DestructionReleasesTheAnimsAndClearsThePointer) {
    std::vector<const LayoutAnim*> records;
    {
        RushDisplayHolder holder;
        holder.Prepare();
        ASSERT_NE(holder.GetRush(), nullptr);
        for (int32_t scene = 0; scene < PerfectRushController::kAnimCount; ++scene) {
            records.push_back(LayoutAnim::FromHandle(holder.GetRush()->display->GetAnim(scene)));
            ASSERT_NE(records.back(), nullptr);
        }
    }
    for (const LayoutAnim* record : records) {
        EXPECT_NE(record->flags & LayoutAnimFlag::Release, 0u);
    }
    EXPECT_EQ(RushDisplayHolder::GetInstance(), nullptr);
}

TEST_F(RushDisplayHolderTest, WithoutTheSheetTheAnimsHaveNoSceneAndStillRelease) {
    registry->Release(registry->FixedId(NamedResourceRegistry::kBattleSprites));
    registry->FixedId(NamedResourceRegistry::kBattleSprites) = NamedResourceRegistry::kNoPackage;
    RushDisplayHolder holder;
    holder.Prepare();
    ASSERT_NE(holder.GetRush(), nullptr);
    std::vector<const LayoutAnim*> records;
    for (int32_t scene = 0; scene < PerfectRushController::kAnimCount; ++scene) {
        const LayoutAnim* record = LayoutAnim::FromHandle(holder.GetRush()->display->GetAnim(scene));
        ASSERT_NE(record, nullptr) << scene;
        EXPECT_EQ(record->sceneInstance, nullptr) << scene;
        records.push_back(record);
    }
    holder.End();
    for (const LayoutAnim* record : records) {
        EXPECT_NE(record->flags & LayoutAnimFlag::Release, 0u);
    }
}

} // namespace
} // namespace Vantor::Velk
