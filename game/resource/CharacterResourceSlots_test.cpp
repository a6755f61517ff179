#include "game/resource/CharacterResourceSlots.h"

#include "engine/core/LogTestSupport.h"
#include "game/resource/FileHandle.h"
#include "game/resource/FileLoaderTestSupport.h"
#include "game/resource/LayoutFileResource.h"
#include "game/resource/model/CharacterResourceAdapter.h"
#include "game/resource/model/CharacterAura.h"
#include "game/resource/model/ChampionBeltModel.h"
#include "game/resource/model/HeadAccessoryModel.h"
#include "game/resource/model/HeroSwitchModel.h"
#include "game/resource/model/LipSync.h"
#include "game/resource/model/SecondaryPresetTable.h"

#include "tools/CharacterDescriptionWriter.h"

#include <gtest/gtest.h>

#include <cstring>

namespace Vantor::Velk {
namespace {

TEST(CharacterResourceSlotsTest, ReservationEdgeCases) {
    CharacterResourceSlots slots;
    EXPECT_EQ(&slots, CharacterResourceSlots::GetInstance());
    EXPECT_EQ(0, slots.FindFree(0, true));
    EXPECT_FALSE(slots.IsReserved(0)); // slot 0 is never marked by FindFree
    EXPECT_EQ(0, slots.FindFree(0, true));
    EXPECT_TRUE(slots.TryReserve(0));
    EXPECT_FALSE(slots.TryReserve(0));
    EXPECT_EQ(1, slots.FindFree(0, true));
    EXPECT_TRUE(slots.IsReserved(1));
    EXPECT_FALSE(slots.TryReserve(64));
    EXPECT_FALSE(slots.TryReserve(-1));

    for (int32_t slot = 20; slot <= 58; ++slot) {
        ASSERT_TRUE(slots.TryReserve(slot));
    }
    EXPECT_EQ(-1, slots.FindFreeHigh()); // 59-63 are free yet never handed out
    slots.Release(40);
    EXPECT_EQ(40, slots.FindFreeHigh());
    EXPECT_TRUE(slots.IsReserved(40));
    for (int32_t slot = 0; slot < 64; ++slot) {
        slots.TryReserve(slot);
    }
    EXPECT_EQ(-1, slots.FindFree(0, true));
}

TEST(CharacterResourceSlotsTest, KiBlastKindsAndOutOfRangeIndices) {
    CharacterResourceSlots slots;
    const struct {
        const char* text;
        int32_t stored;
    } kinds[] = {{"7", 7}, {"12", 0}, {"3a", 0}, {"11", 11}, {"0", 0}, {"", 0}, {"99999999999", 0}, {"-1", 0}};
    for (const auto& c : kinds) {
        slots.SetKiBlastKind(5, "4");
        slots.SetKiBlastKind(5, c.text);
        EXPECT_EQ(c.stored, slots.GetKiBlastKind(5)) << c.text;
    }

    // A bad index does nothing, answers the empty result and is logged.
    slots.RequestSkeleton(64, "Hero", "resource/mox7/chara/hero.skl");
    slots.SetAuraInfo(-1, 0, "Hero", 0, 0);
    slots.CreateAura(70);
    EXPECT_TRUE(Vantor::Testing::LogHas("Resource", "character slot 64 is out of range"));
    EXPECT_TRUE(Vantor::Testing::LogHas("Resource", "character slot -1 is out of range"));
    EXPECT_EQ(nullptr, slots.GetAura(64));
    EXPECT_EQ(nullptr, slots.GetLipSync(-1));
    EXPECT_EQ(nullptr, slots.GetSpriteLayout(64));
    EXPECT_EQ(nullptr, slots.GetTailPackage(64));
    EXPECT_EQ(nullptr, slots.GetMainPartFiles(64, 0));
    EXPECT_EQ(0, slots.IsMotionLoaded(64));
    EXPECT_EQ(0, slots.IsLipSyncLoaded(-3));
    EXPECT_EQ(0, slots.SetupHeadParts(64, 1, 1));
    EXPECT_EQ(0u, slots.FindSecondaryPreset(64).chainCount);
}

TEST(CharacterResourceSlotsTest, EmptySlotsAreLoadedAndReleaseClearsEverything) {
    CharacterResourceSlots slots;
    EXPECT_EQ(1, slots.IsMotionLoaded(3));
    EXPECT_EQ(1, slots.AreMainPartsLoaded(3));
    EXPECT_EQ(1, slots.ArePartGroupsLoaded(3));
    EXPECT_EQ(1, slots.IsLipMotionLoaded(3));
    EXPECT_EQ(1, slots.IsLipSyncLoaded(3));
    EXPECT_EQ(nullptr, slots.GetMainPartFiles(3, 0)); // n equal to the entry count

    slots.Release(9); // never used
    const SlotAuraInfo* info = slots.GetAuraInfo(9);
    ASSERT_NE(nullptr, info);
    EXPECT_EQ(-1, info->teamPosition);
    EXPECT_EQ("", info->characterName);
    EXPECT_EQ(-1, info->variant);
    EXPECT_EQ(-1, info->subVariant);
    EXPECT_FALSE(slots.IsReserved(9));

    // Shared objects: created on first use, handed on, dropped by Release.
    ASSERT_TRUE(slots.TryReserve(9));
    EXPECT_EQ(0, slots.SetupHeadParts(9, 4, 1));
    slots.SetupChampionBelt(9, 2, 1, 0);
    slots.SetupHeroSwitch(9, "resource/mox7/chara/switch.xml"); // not enabled: nothing
    EXPECT_EQ(nullptr, slots.GetHeroSwitch(9));
    slots.EnableHeroSwitch(9);
    slots.SetupHeroSwitch(9, "resource/mox7/chara/switch.xml");
    ASSERT_NE(nullptr, slots.GetHeroSwitch(9));
    EXPECT_EQ("resource/mox7/chara/switch.xml", slots.GetHeroSwitch(9)->path);
    std::shared_ptr<HeadAccessoryModel> head = slots.GetHeadParts(9);
    ASSERT_NE(nullptr, head);
    EXPECT_EQ(4, head->partSet);
    EXPECT_EQ(2, slots.GetChampionBelt(9)->belt);
    slots.SetAuraInfo(9, 2, "Hero", 1, 0);
    slots.SetSecondary(9, std::make_shared<int>(5));
    EXPECT_NE(nullptr, slots.GetSecondary(9, nullptr));

    slots.ReleaseModelResources(9);
    EXPECT_TRUE(slots.IsReserved(9)); // 2D resources and the reservation stay
    EXPECT_EQ(nullptr, slots.GetHeadParts(9));
    EXPECT_EQ(-1, slots.GetAuraInfo(9)->teamPosition);
    EXPECT_EQ(1, slots.GetSlot(9)->heroSwitchEnabled);

    slots.Release(9);
    EXPECT_FALSE(slots.IsReserved(9));
    EXPECT_EQ(0, slots.GetSlot(9)->heroSwitchEnabled);
    EXPECT_EQ(nullptr, slots.GetSecondary(9, nullptr));
    EXPECT_EQ(1, head.use_count()); // the caller's copy outlives the slot's reference
}

TEST(CharacterResourceSlotsTest, SecondaryPresetNamesFromSkeletonPaths) {
    const struct {
        const char* path;
        const char* name;
    } cases[] = {
        {"resource/chara/bc001b01.skl", "BC001B01"},
        {"C:\\data\\chara/x\\bcAb1b02.skl", "BCAB1B02"},
        {"a/b.c/name", "NAME"},
        {"plain.tar.skl", "PLAIN.TAR"},
        {"noext", "NOEXT"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.name, SkeletonPresetName(c.path)) << c.path;
    }
    CharacterResourceSlots slots;
    EXPECT_EQ(0u, slots.FindSecondaryPreset(3).chainCount); // no presets: the empty preset
    EXPECT_EQ(nullptr, slots.FindSecondaryPreset(3).extra);
}

class CharacterResourceSlotFiles : public TestSupport::ArchiveTest {
protected:
    void SetUp() override {
        ArchiveTest::SetUp();
        WriteArchive(8, {{"chara/hero.skl", TestSupport::Bytes("skeleton"), false, ""},
                         {"chara/hero.ema", TestSupport::Bytes("motions"), false, ""},
                         {"chara/extra.ema", TestSupport::Bytes("extra"), false, ""},
                         {"chara/hero_lip.ema", TestSupport::Bytes("lips"), false, ""},
                         {"chara/voice.acb.amk", TestSupport::Bytes("keys"), false, ""},
                         {"chara/hair.emo", TestSupport::Bytes("model"), false, ""},
                         {"chara/hair.emm", TestSupport::Bytes("materials"), false, ""}});
        WriteArchive(0, {{"character/sprite/common/CHA_BT_CMN.ems", TestSupport::Bytes("battle"), false, ""}});
        WriteArchive(3, {{"character/sprite/common/CHA_MN_CMN.ems", TestSupport::Bytes("menu"), false, ""}});
        Platform::Archive::Harness::SetManualServer(true);
        ASSERT_EQ(1, StartManager());
    }

    template <typename Poll> int32_t RunUntil(Poll poll) {
        int32_t result = 0;
        for (int i = 0; i < 100 && (result = poll()) == 0; ++i) {
            Platform::Archive::ExecuteServer();
        }
        return result;
    }

    static std::string PathOf(const SlotFileRequest& request) {
        return request.handle != nullptr && request.handle->GetPath() != nullptr ? request.handle->GetPath() : "";
    }
};

TEST_F(CharacterResourceSlotFiles, RequestsTheExactPathsAndReleaseFreesTheSlot) {
    CharacterResourceSlots slots;
    const int32_t slot = 12;
    slots.RequestSkeleton(slot, "Hero", "resource/mox7/chara/hero.skl");
    slots.RequestSkeleton(slot, "Other", "resource/mox7/chara/other.skl"); // present: unchanged
    slots.RequestMotionPackage(slot, "resource/mox7/chara/hero.ema");
    slots.RequestLipMotion(slot, "resource/mox7/chara/hero_lip.ema");
    slots.RegisterExtraMotion(slot, "resource/mox7/chara/extra.ema");
    slots.RegisterExtraMotion(slot, "resource/mox7/chara/extra.ema");
    slots.RequestMainPartFile(slot, "BODY", 0, "resource/mox7/chara/hair.emo");
    slots.RequestPartGroupFile(slot, "HAIR", "A", 0, "resource/mox7/chara/hair.emo");
    slots.RequestPartGroupFile(slot, "HAIR", "A", 1, "resource/mox7/chara/hair.emm");
    slots.RequestPartGroupFile(slot, "", "A", 2, "resource/mox7/chara/hair.emb"); // no group: nothing
    slots.RequestLipSyncKeys(slot, "resource/mox7/chara/missing.amk", false);   // no such file: nothing
    EXPECT_FALSE(slots.GetSlot(slot)->lipSyncKeys.Exists());
    slots.RequestLipSyncKeys(slot, "resource/mox7/chara/voice.acb.amk", false);
    EXPECT_FALSE(slots.IsReserved(slot));
    slots.RequestExtraMotions(slot);
    EXPECT_TRUE(slots.IsReserved(slot));

    CharacterResourceSlot& s = *slots.GetSlot(slot);
    EXPECT_STREQ("Hero", s.name);
    EXPECT_EQ("resource/mox7/chara/hero.skl", PathOf(s.skeleton));
    EXPECT_EQ("resource/mox7/chara/hero.ema", PathOf(s.motionPackage));
    EXPECT_EQ("resource/mox7/chara/hero_lip.ema", PathOf(s.lipMotion));
    EXPECT_EQ("resource/mox7/chara/voice.acb.amk", PathOf(s.lipSyncKeys));
    ASSERT_NE(nullptr, slots.FindExtraMotion(slot, "resource/mox7/chara/extra.ema"));
    EXPECT_EQ("resource/mox7/chara/extra.ema", PathOf(slots.FindExtraMotion(slot, "resource/mox7/chara/extra.ema")->request));
    ASSERT_NE(nullptr, slots.GetPartGroupFiles(slot, 0, 0));
    EXPECT_EQ("resource/mox7/chara/hair.emm", PathOf((*slots.GetPartGroupFiles(slot, 0, 0))[1]));
    EXPECT_FALSE((*slots.GetPartGroupFiles(slot, 0, 0))[2].Exists());
    EXPECT_EQ(nullptr, slots.GetPartGroupFiles(slot, 1, 0));
    EXPECT_EQ(nullptr, slots.GetMainPartFiles(slot, 1));

    EXPECT_EQ(1, RunUntil([&] {
                  return slots.IsMotionLoaded(slot) & slots.ArePartGroupsLoaded(slot) & slots.IsLipSyncLoaded(slot) &
                         slots.IsLipMotionLoaded(slot) & slots.AreMainPartsLoaded(slot);
              }));
    slots.BuildLipSync(slot);
    ASSERT_NE(nullptr, slots.GetLipSync(slot));
    EXPECT_FALSE(slots.GetLipSync(slot)->HasKeyImage()); // "keys" is no mouth key image

    // Replacing drops the lip sync object so that it is rebuilt.
    slots.RequestLipSyncKeys(slot, "resource/mox7/chara/voice.acb.amk", true);
    EXPECT_EQ(nullptr, slots.GetLipSync(slot));
    EXPECT_TRUE(s.lipSyncKeys.Exists());

    slots.SetAuraInfo(slot, 3, "Hero", 0, 0);
    slots.Release(slot);
    EXPECT_FALSE(slots.IsReserved(slot));
    EXPECT_FALSE(s.skeleton.Exists());
    EXPECT_FALSE(s.lipSyncKeys.Exists());
    EXPECT_TRUE(s.extraMotions.empty());
    EXPECT_TRUE(s.partGroups.empty());
    EXPECT_EQ('\0', s.name[0]);
    EXPECT_EQ(-1, slots.GetAuraInfo(slot)->teamPosition);
    EXPECT_EQ(-1, slots.GetAuraInfo(slot)->variant);
}

TEST_F(CharacterResourceSlotFiles, FailedRequestsCountAsFinishedOnceLogged) {
    CharacterResourceSlots slots;
    slots.RequestMotionPackage(4, "resource/mox7/chara/absent.ema");
    EXPECT_EQ(1, RunUntil([&] { return slots.IsMotionLoaded(4); }));
    EXPECT_TRUE(Vantor::Testing::LogHas("Resource", "character file resource/mox7/chara/absent.ema could not be loaded"));
    slots.BuildMotionTable(4);
    EXPECT_EQ(nullptr, slots.GetMotionTable(4)); // what it would have built stays absent
}

TEST_F(CharacterResourceSlotFiles, SpriteSetsReplaceOnlyAnotherKind) {
    CharacterResourceSlots slots;
    const std::string longName(80, 'x');
    slots.RequestSkeleton(30, longName, "resource/mox7/chara/hero.skl");
    EXPECT_EQ(63u, std::strlen(slots.GetSlot(30)->name)); // cut at 63

    slots.RequestSpriteSet(30, "", 0); // an empty sprite path does nothing
    EXPECT_FALSE(slots.IsReserved(30));
    slots.RequestSpriteSet(30, "resource/mox7/chara/face.emb", 0);
    EXPECT_TRUE(slots.IsReserved(30));
    EXPECT_STREQ(CharacterResourceSlots::kMenuSpriteLayout, slots.GetSlot(30)->spriteLayoutPath);
    EXPECT_EQ(nullptr, slots.GetSpriteLayout(30)); // null while loading
    FileHandle* menu = slots.GetSlot(30)->spriteLayout.handle;
    slots.RequestSpriteSet(30, "resource/mox7/chara/other.emb", 0); // same kind: unchanged
    EXPECT_EQ(menu, slots.GetSlot(30)->spriteLayout.handle);
    slots.RequestSpriteSet(30, "resource/mox7/chara/face.emb", 1);
    EXPECT_STREQ(CharacterResourceSlots::kBattleSpriteLayout, slots.GetSlot(30)->spriteLayoutPath);
    EXPECT_EQ(CharacterResourceSlots::kBattleSpriteLayout, PathOf(slots.GetSlot(30)->spriteLayout));
    RunUntil([&] { return slots.GetSlot(30)->spriteLayout.IsFinished() ? 1 : 0; });
    // "battle" is no layout: the checked layout exists but holds no layout data.
    ASSERT_NE(nullptr, slots.GetSpriteLayout(30));
    EXPECT_EQ(nullptr, slots.GetSpriteLayout(30)->GetLayoutData());

    slots.ReleaseModelResources(30);
    EXPECT_NE(nullptr, slots.GetSpriteLayout(30)); // 2D resources stay
    slots.Release(30);
    EXPECT_EQ(nullptr, slots.GetSpriteLayout(30));
    EXPECT_EQ('\0', slots.GetSlot(30)->spriteLayoutPath[0]);
}

TEST_F(CharacterResourceSlotFiles, SecondaryPresetsComeFromTheBuiltInTable) {
    ::Velk::Tools::CharacterChainElement chain;
    chain.name = "HAIR";
    ::Velk::Tools::SecondaryPresetElement two{7, {{chain, chain}, std::nullopt}};
    ::Velk::Tools::SecondaryPresetElement one{9, {{chain}, ::Velk::Tools::CharacterMantleElement{}}};
    const std::string table = ::Velk::Tools::BuildSecondaryPresetTable(
        {two, one}, {{"BC001B01", 7}, {"BC002B01", 7}, {"BC001B01", 9}, {"BC003B01", 42}});
    WriteArchive(1, {{"gamedata/SecondaryPresets.xml", TestSupport::Bytes(table), false, ""}});
    StopManager();
    ASSERT_EQ(1, StartManager());

    CharacterResourceSlots slots;
    slots.PrepareSecondaryPresets();
    EXPECT_EQ(3u, slots.SecondaryPresetCount());
    const struct {
        const char* skeleton;
        uint8_t chains;
        bool mantle;
    } cases[] = {
        {"resource/mox7/chara/bc001b01.skl", 1, true}, // the later pair replaced the earlier one
        {"resource\\mox7\\BC002B01.skl", 2, false},
        {"resource/mox7/chara/bc003b01.skl", 0, false}, // a preset the table lacks: the empty one
        {"resource/mox7/chara/bc004b01.skl", 0, false},
    };
    for (int32_t n = 0; n < 4; ++n) {
        slots.RequestSkeleton(n, "x", cases[n].skeleton);
        const SecondaryPreset& preset = slots.FindSecondaryPreset(n);
        EXPECT_EQ(cases[n].chains, preset.chainCount) << cases[n].skeleton;
        EXPECT_EQ(cases[n].mantle, preset.extra != nullptr) << cases[n].skeleton;
    }
    slots.ReleaseAll();
    EXPECT_EQ(0u, slots.SecondaryPresetCount());
}

TEST_F(CharacterResourceSlotFiles, AMissingPresetTableGivesNoPresets) {
    CharacterResourceSlots slots;
    slots.PrepareSecondaryPresets();
    EXPECT_EQ(0u, slots.SecondaryPresetCount());
    EXPECT_TRUE(Vantor::Testing::LogHas("Resource", "SecondaryPresets.xml could not be read"));
}

} // namespace
} // namespace Vantor::Velk
