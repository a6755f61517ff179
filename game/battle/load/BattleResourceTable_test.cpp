#include "game/battle/load/BattleResourceTable.h"

#include "game/battle/BattleCore.h"
#include "game/battle/BattleLoadTask.h"
#include "game/battle/BattleSession.h"
#include "game/battle/BattleSessionTestSupport.h"

#include "game/battle/ability_cinematics/VoiceOverrideFlags.h"
#include "game/battle/demo/DemoCommandTable.h"
#include "game/battle/demo/DemoPackage.h"
#include "game/data/CardDatabase.h"
#include "game/data/CardRulesTestSupport.h"
#include "game/resource/FileLoaderTestSupport.h"
#include "game/resource/MessageTable.h"
#include "tools/DemoPackageWriter.h"
#include "platform/archive/ArchiveHarness.h"
#include "platform/archive/FileSystem.h"
#include "tools/BattleTableWriter.h"
#include "tools/SampleBattleTables.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace Vantor::Velk {
namespace {

using ::Velk::Tools::BattleFileRow;
using ::Velk::Tools::BattleTableWriter;
using ::Velk::Tools::EffectIdRow;

BattleFileRow Row(std::string folder, std::string label, std::vector<std::pair<int, std::string>> names) {
    BattleFileRow row;
    row.folder = std::move(folder);
    row.label = std::move(label);
    for (auto& [column, name] : names) {
        row.names[static_cast<size_t>(column)] = name;
    }
    return row;
}

// A table with rows in several groups, built by the writer.
BattleTableWriter SampleWriter() {
    BattleTableWriter writer;
    writer.AddRow(0, Row("Battle/common/", "BASE", {{0, "BBBASE.emb"}}));
    writer.AddRow(0, Row("Battle/common", "", {{2, "BBSYS_DEMO.dem"}, {5, "BBnote.txt"}}));
    writer.AddRow(0, Row("Battle/common/", "", {}));
    writer.AddRow(0, Row("Battle/common/", "", {}));
    writer.AddRow(0, Row("Battle/abl/", "ABL1", {{3, "BBABL_01.emb"}}));
    writer.AddRow(0, Row("Battle/abl/", "ABL", {{0, "BBABL.emb"}}));
    writer.AddRow(1, Row("Battle/stage/", "", {{1, "BGforest.emb"}}));
    writer.AddRow(1, Row("Battle/stage/", "", {{0, "BGabc.emb"}}));
    writer.AddRow(1, Row("Battle/stage/", "", {}));
    writer.AddRow(3, Row("Battle/waza/", "TECH_A", {{0, "BWTECH_A_CHARA.emb"}}));
    writer.AddRow(7, Row("Battle/wlook/", "LOOK", {{6, "BWLOOK6.emb"}, {7, "BWLOOK7.emb"}}));
    writer.AddEffectId({"FX_A.eepk", 0, 10, 11, -1});
    writer.AddEffectId({"FX_A.eepk", 1, 20, 21, 22});
    writer.AddEffectId({"FX_A.emb", 0, 30, 31, 32});
    writer.AddEffectId({"FX_B.emb", 0, 40, 41, -1});
    writer.AddEffectId({"FX_B.dem", 0, 50, 51, -1});
    return writer;
}

class BattleTableImages : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(SampleWriter().BuildFileTable(&fileTable, &error)) << error;
        ASSERT_TRUE(SampleWriter().BuildEffectIdTable(&effectIds, &error)) << error;
    }
    bool Relocate(BattleResourceTable& table) {
        return table.RelocateImages(fileTable.data(), fileTable.size(), effectIds.data(), effectIds.size());
    }
    std::vector<uint8_t> fileTable;
    std::vector<uint8_t> effectIds;
};

TEST_F(BattleTableImages, WrittenImagesRelocate) {
    BattleResourceTable table;
    ASSERT_TRUE(Relocate(table));
    EXPECT_TRUE(table.IsRelocated());
    EXPECT_EQ(table.GetGroupCount(0), 6);
    EXPECT_EQ(table.GetGroupCount(1), 3);
    EXPECT_EQ(table.GetGroupCount(6), 0);
    EXPECT_EQ(table.GetGroupCount(7), 1);
    EXPECT_EQ(BattleResourceTable::GetInstance(), &table);
}

TEST_F(BattleTableImages, FindFileIndexIsAPrefixMatchWhereTheFirstRowWins) {
    BattleResourceTable table;
    ASSERT_TRUE(Relocate(table));
    EXPECT_EQ(table.FindFileIndex(0, "ABL_01"), 4);
    EXPECT_EQ(table.FindFileIndex(0, "ABL"), 4); // row 4's "BBABL_01" begins with "BBABL"
    EXPECT_EQ(table.FindFileIndex(0, "SYS_DEMO"), 1);
    EXPECT_EQ(table.FindFileIndex(0, ""), 0); // any name with the prefix
    EXPECT_EQ(table.FindFileIndex(0, "NONE"), -1);
    EXPECT_EQ(table.FindFileIndex(1, "abc"), 1);
    EXPECT_EQ(table.FindFileIndex(5, "TECH_A"), 0);
    // Kinds that are not searched.
    for (int32_t kind : {4, 7, 9, 13, -1}) {
        EXPECT_EQ(table.FindFileIndex(kind, ""), -1) << kind;
    }
    // Kind 12 searches only columns 0..6 of group 7.
    EXPECT_EQ(table.FindFileIndex(12, "LOOK6"), 0);
    EXPECT_EQ(table.FindFileIndex(12, "LOOK7"), -1);
}

TEST_F(BattleTableImages, FindLabelIndexGivesZeroWhenNotFound) {
    BattleResourceTable table;
    ASSERT_TRUE(Relocate(table));
    EXPECT_EQ(table.FindLabelIndex(0, "ABL"), 5);
    EXPECT_EQ(table.FindLabelIndex(0, "BASE"), 0);
    EXPECT_EQ(table.FindLabelIndex(0, "MISSING"), 0);
    EXPECT_EQ(table.FindLabelIndex(0, ""), 0); // empty labels are skipped
    EXPECT_EQ(table.FindLabelIndex(7, "TECH_A"), 0);
    EXPECT_EQ(table.FindLabelIndex(6, "TECH_A"), 0);
    EXPECT_EQ(table.FindLabelIndex(12, "LOOK"), 0);
    EXPECT_EQ(table.FindLabelIndex(13, "BASE"), 0);
}

TEST_F(BattleTableImages, NamesAndPathsByCategoryRow) {
    BattleResourceTable table;
    ASSERT_TRUE(Relocate(table));
    EXPECT_STREQ(table.GetSlotFileName(0, 0, 0), "BBBASE.emb");
    EXPECT_STREQ(table.GetSlotFileName(1, 1, 0), "BGabc.emb"); // global row 7
    EXPECT_STREQ(table.GetSlotFileName(12, 0, 6), "BWLOOK6.emb");
    EXPECT_EQ(table.GetSlotFileName(-1, 0, 0), nullptr);
    EXPECT_EQ(table.GetSlotFileName(0, -1, 0), nullptr);
    EXPECT_EQ(table.GetSlotFileName(0, 6, 0), nullptr); // past the group's rows
    // A folder without its final '/' gets one; a folder with it gets no second one.
    EXPECT_EQ(table.GetRowFilePath(0, 1, 2), "Battle/common/BBSYS_DEMO.dem");
    EXPECT_EQ(table.GetRowFilePath(0, 0, 0), "Battle/common/BBBASE.emb");
    EXPECT_EQ(table.GetRowFilePath(-1, 0, 0), "");
}

TEST_F(BattleTableImages, GetBgNameGivesTheStageNameOrEmpty) {
    BattleTableWriter writer = SampleWriter();
    writer.AddRow(1, Row("Battle/stage/", "", {{2, "BG"}}));         // row 3: a name of only the prefix
    writer.AddRow(1, Row("Battle/stage/", "", {{0, "BGx"}}));        // row 4: no extension
    writer.AddRow(1, Row("Battle/stage/", "", {{4, "BGa.b.emb"}}));  // row 5: cut at the first '.'
    std::vector<uint8_t> image;
    std::string error;
    ASSERT_TRUE(writer.BuildFileTable(&image, &error)) << error;
    BattleResourceTable table;
    ASSERT_TRUE(table.RelocateImages(image.data(), image.size(), effectIds.data(), effectIds.size()));
    const struct {
        int32_t row;
        const char* name;
    } cases[] = {{-1, ""}, {6, ""}, {0, "forest"}, {1, "abc"}, {2, ""}, {3, ""}, {4, "x"}, {5, "a"}};
    for (const auto& test : cases) {
        EXPECT_STREQ(table.GetBgName(test.row), test.name) << test.row;
    }
    // One shared buffer: the next call overwrites it.
    const char* first = table.GetBgName(0);
    table.GetBgName(1);
    EXPECT_STREQ(first, "abc");
}

TEST_F(BattleTableImages, FindFileIndexRefusesNamesLongerThanTheKeyField) {
    BattleTableWriter writer;
    const std::string name29(29, 'A');
    writer.AddRow(0, Row("Battle/", "", {{0, "BB" + name29}}));
    std::vector<uint8_t> image;
    std::string error;
    ASSERT_TRUE(writer.BuildFileTable(&image, &error)) << error;
    BattleResourceTable table;
    ASSERT_TRUE(table.RelocateImages(image.data(), image.size(), effectIds.data(), effectIds.size()));
    EXPECT_EQ(table.FindFileIndex(0, name29.c_str()), 0);
    // One character more no longer fits prefix + name in 32 bytes: it must not match the cut key.
    EXPECT_EQ(table.FindFileIndex(0, (name29 + "A").c_str()), -1);
    EXPECT_EQ(table.FindFileIndex(0, (name29 + "B").c_str()), -1);
}

TEST_F(BattleTableImages, Group6LabelsAreReadWhenWrittenAndCheckedLikeTheOthers) {
    BattleTableWriter writer = SampleWriter();
    writer.AddRow(6, Row("Battle/x/", "FIRST", {{0, "BBx.emb"}}));
    writer.AddRow(6, Row("Battle/x/", "SECOND", {{0, "BBy.emb"}}));
    std::vector<uint8_t> plain;
    std::vector<uint8_t> labelled;
    std::string error;
    ASSERT_TRUE(writer.BuildFileTable(&plain, &error)) << error;
    writer.SetGroup6Labels(true);
    ASSERT_TRUE(writer.BuildFileTable(&labelled, &error)) << error;
    BattleResourceTable table;
    ASSERT_TRUE(table.RelocateImages(plain.data(), plain.size(), effectIds.data(), effectIds.size()));
    EXPECT_EQ(table.FindLabelIndex(11, "SECOND"), 0); // offset 0: no label column
    ASSERT_TRUE(table.RelocateImages(labelled.data(), labelled.size(), effectIds.data(), effectIds.size()));
    EXPECT_EQ(table.FindLabelIndex(11, "SECOND"), 1);
    // A group-6 label offset outside the image is refused like any other.
    const uint64_t outside = 0x100000;
    std::memcpy(labelled.data() + 104 + 8 * 6, &outside, 8);
    EXPECT_FALSE(table.RelocateImages(labelled.data(), labelled.size(), effectIds.data(), effectIds.size()));
}

TEST_F(BattleTableImages, FindEffectIdEntryIgnoresTheExtension) {
    BattleResourceTable table;
    ASSERT_TRUE(Relocate(table));
    // The last four characters of both names are cut off before the comparison.
    const EffectIdEntry* entry = table.FindEffectIdEntry("FX_B.xyz", 0);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->effectIndex, 40); // the earlier of two entries with the same stem and variant
    entry = table.FindEffectIdEntry("FX_A.abcd", 1);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->materialIndex, 22);
    entry = table.FindEffectIdEntry("FX_A.emb", 0);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->effectIndex, 30);
    EXPECT_EQ(table.FindEffectIdEntry("FX_A.emb", 2), nullptr); // same stem, other variant
    EXPECT_EQ(table.FindEffectIdEntry("FX_C.emb", 0), nullptr);
    EXPECT_EQ(table.FindEffectIdEntry("abc", 0), nullptr); // shorter than four: compared whole
}

TEST_F(BattleTableImages, SlotsAssignReleaseAndRefuseInvalidPlaces) {
    BattleResourceTable table;
    ASSERT_TRUE(Relocate(table));
    table.AssignSlot(1, 1, 1, 5);
    EXPECT_EQ(table.GetSlotRow(1, 1), 7);                   // row 1 of group 1 after group 0's six rows
    EXPECT_EQ(table.GetSlotPath(1, 1, 0), "Battle/stage/"); // nothing requested yet
    table.ReleaseSlot(1, 1);
    EXPECT_EQ(table.GetSlotRow(1, 1), -1);
    table.AssignSlot(0, 3, -1, 0);
    EXPECT_EQ(table.GetSlotRow(0, 3), -1);
    EXPECT_EQ(table.LoadSlot(0, 3), -1); // empty slot
    table.AssignSlot(0, 0, 99, 0);       // past the group: stays empty
    EXPECT_EQ(table.GetSlotRow(0, 0), -1);
    // Invalid (category, column) pairs do nothing.
    table.AssignSlot(13, 0, 0, 0);
    table.AssignSlot(12, 0, 0, 0);
    table.AssignSlot(1, 2, 0, 0);
    EXPECT_EQ(table.LoadSlot(1, 2), -1);
    EXPECT_EQ(table.GetSlotFile(1, 2, 0), nullptr);
    EXPECT_EQ(table.GetSlotPath(-1, 0, 0), "");
    EXPECT_TRUE(table.AreAllSlotsLoaded()); // nothing requested
}

TEST_F(BattleTableImages, MalformedImagesAreRefused) {
    struct Case {
        const char* what;
        size_t offset;    // where to write
        uint64_t value;   // what
        size_t bytes;     // 4 or 8
        bool effectTable; // which image
    };
    const Case cases[] = {
        {"negative count", 4, 0xFFFFFFFFu, 4, false}, {"huge count", 4, 0x7FFFFFFFu, 4, false},
        {"names outside", 40, 0x100000u, 8, false},   {"names of group 1 out of order", 48, 232, 8, false},
        {"labels outside", 104, 0x100000u, 8, false}, {"folders outside", 168, 0x100000u, 8, false},
        {"effect count too large", 4, 1000, 4, true},
    };
    for (const Case& test : cases) {
        std::vector<uint8_t> file = fileTable;
        std::vector<uint8_t> effect = effectIds;
        std::vector<uint8_t>& target = test.effectTable ? effect : file;
        std::memcpy(target.data() + test.offset, &test.value, test.bytes);
        BattleResourceTable table;
        EXPECT_FALSE(table.RelocateImages(file.data(), file.size(), effect.data(), effect.size())) << test.what;
        EXPECT_EQ(table.FindFileIndex(0, ""), -1) << test.what;
        EXPECT_EQ(table.FindEffectIdEntry("FX_A.emb", 0), nullptr) << test.what;
        EXPECT_EQ(table.GetSlotFileName(0, 0, 0), nullptr) << test.what;
    }
    BattleResourceTable table;
    EXPECT_FALSE(table.RelocateImages(fileTable.data(), 100, effectIds.data(), effectIds.size())); // truncated header
    EXPECT_FALSE(table.RelocateImages(fileTable.data(), fileTable.size() - 1, effectIds.data(), effectIds.size()));
    EXPECT_FALSE(table.RelocateImages(fileTable.data(), fileTable.size(), effectIds.data(), 8));
    // An unterminated name field.
    std::vector<uint8_t> file = fileTable;
    std::memset(file.data() + 232, 'A', 32);
    EXPECT_FALSE(table.RelocateImages(file.data(), file.size(), effectIds.data(), effectIds.size()));
}

// Through the file loader: the tables and the slot files come from the battle archive.
class BattleResourceTableLoadTest : public TestSupport::ArchiveTest {
protected:
    // Packs the sample battle tables (and, unless left out, the base package) into the battle archive.
    void WriteBattleArchive(bool withBasePackage, bool withTables = true) {
        const std::filesystem::path root = m_folder.Path() / "sample";
        std::string error;
        ASSERT_TRUE(::Velk::Tools::WriteSampleBattleTables(root, &error)) << error;
        std::vector<::Velk::Tools::PackEntry> entries;
        const std::filesystem::path battle = root / "resource" / "Battle";
        for (const char* name : {"QVFileTable64.bin", "QVEfctIDTable.etb", "common/BBBASE.emb", "common/en/BBLANG.emb"}) {
            const bool isBase = std::string(name).find("common/") != std::string::npos;
            if ((isBase && !withBasePackage) || (!isBase && !withTables)) {
                continue;
            }
            std::ifstream in(battle / name, std::ios::binary);
            std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            entries.push_back({name, bytes, false, ""});
        }
        WriteEveryArchive();
        WriteArchive(0, entries);
        // The test steps the archive server itself.
        Platform::Archive::Harness::SetManualServer(true);
    }

    // Steps the archive server until the predicate holds (at most 100 steps).
    template <typename Predicate> bool StepUntil(Predicate done) {
        for (int step = 0; step < 100; ++step) {
            if (done()) {
                return true;
            }
            Platform::Archive::ExecuteServer();
        }
        return done();
    }
};

TEST_F(BattleResourceTableLoadTest, SampleTablesLoadAndTheBaseSlotLoads) {
    WriteBattleArchive(true);
    ASSERT_EQ(StartManager(), 1);
    BattleResourceTable table;
    ASSERT_TRUE(StepUntil([&] { return table.IsLoaded() || table.HasFailed(); }));
    ASSERT_TRUE(table.IsLoaded());
    EXPECT_FALSE(table.HasFailed());
    ASSERT_TRUE(table.Relocate());
    for (int32_t category = 0; category < BattleTableLayout::kCategoryCount; ++category) {
        for (int32_t slot = 0; slot < BattleTableLayout::kSlotCounts[category]; ++slot) {
            EXPECT_EQ(table.LoadSlot(category, slot), -1); // every slot empty at start
        }
    }
    table.AssignSlot(0, 0, 0, -1);
    const int32_t previousLanguage = MessageTable::GetInstance().language;
    MessageTable::GetInstance().language = 1; // English: column 3 from "common/en/"
    table.SetLanguageFolder(true);
    EXPECT_EQ(table.LoadSlot(0, 0), 0);
    table.SetLanguageFolder(false);
    MessageTable::GetInstance().language = previousLanguage;
    EXPECT_EQ(table.GetSlotRequestCount(0, 0), 2);
    ASSERT_TRUE(StepUntil([&] { return table.AreAllSlotsLoaded() || table.HasFailedSlot(); }));
    EXPECT_TRUE(table.AreAllSlotsLoaded());
    const uint8_t* data = table.GetSlotFile(0, 0, 0);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(std::memcmp(data, "sample", 6), 0);
    EXPECT_EQ(table.GetSlotPath(0, 0, 0), "Battle/common/BBBASE.emb");
    table.ReleaseSlot(0, 0);
    EXPECT_EQ(table.GetSlotFile(0, 0, 0), nullptr);
    EXPECT_EQ(table.GetSlotRequestCount(0, 0), 0);
}

TEST_F(BattleResourceTableLoadTest, MissingTablesFailInsteadOfWaiting) {
    WriteBattleArchive(true, false);
    ASSERT_EQ(StartManager(), 1);
    BattleResourceTable table;
    ASSERT_TRUE(StepUntil([&] { return table.IsLoaded() || table.HasFailed(); }));
    EXPECT_FALSE(table.IsLoaded());
    EXPECT_TRUE(table.HasFailed());
    EXPECT_FALSE(table.Relocate());
    EXPECT_EQ(table.LoadSlot(0, 0), -1);
}

TEST_F(BattleResourceTableLoadTest, AMissingSlotFileIsReportedAsFailed) {
    WriteBattleArchive(false);
    ASSERT_EQ(StartManager(), 1);
    BattleResourceTable table;
    ASSERT_TRUE(StepUntil([&] { return table.IsLoaded() || table.HasFailed(); }));
    ASSERT_TRUE(table.Relocate());
    table.AssignSlot(0, 0, 0, -1);
    EXPECT_EQ(table.LoadSlot(0, 0), 0);
    ASSERT_TRUE(StepUntil([&] { return table.AreAllSlotsLoaded() || table.HasFailedSlot(); }));
    EXPECT_TRUE(table.HasFailedSlot());
    EXPECT_FALSE(table.AreAllSlotsLoaded());
}

using SimpleSession = TestSupport::SimpleBattleSession;

TEST_F(BattleResourceTableLoadTest, TheBattleLoadWaitsForSlotsButNotForAFailedOne) {
    for (bool withBase : {true, false}) {
        WriteBattleArchive(withBase);
        ASSERT_EQ(StartManager(), 1);
        SimpleSession session;
        {
            BattleResourceTable table;
            ASSERT_TRUE(StepUntil([&] { return table.IsLoaded() || table.HasFailed(); }));
            ASSERT_TRUE(table.Relocate());
            table.AssignSlot(0, 0, 0, -1);
            const int32_t previousLanguage = MessageTable::GetInstance().language;
            MessageTable::GetInstance().language = 1;
            table.SetLanguageFolder(true);
            table.LoadSlot(0, 0);
            table.SetLanguageFolder(false);
            MessageTable::GetInstance().language = previousLanguage;
            std::unique_ptr<BattleLoadTask> task(BattleLoadTask::Create());
            EXPECT_EQ(task->StepLoading(), 0); // battle begun
            for (int32_t step = 0; step < 40 && task->GetStage() == BattleLoadStage::LoadUnits; ++step) {
                EXPECT_EQ(task->StepLoading(), 0); // the (empty) teams
            }
            if (withBase) {
                EXPECT_EQ(task->StepLoading(), 0); // the slot file is still loading
                EXPECT_EQ(task->StepLoading(), 0);
            }
            ASSERT_TRUE(StepUntil([&] { return table.AreAllSlotsLoaded() || table.HasFailedSlot(); }));
            EXPECT_EQ(table.HasFailedSlot(), !withBase);
            EXPECT_EQ(task->StepLoading(), 1) << withBase;
        }
        StopManager();
        Platform::Archive::Harness::Reset();
    }
}

} // namespace
} // namespace Vantor::Velk

namespace Vantor::Velk {
namespace {

TEST(BattleVoiceSheetTest, PathAndSheetOfTechniqueRowsAndTheRefusals) {
    int32_t sheet = -1;
    std::string path;
    ASSERT_TRUE(MakeTechniqueVoiceSheet(6, 2, "BWABC_05_CHARA.emb", "ABC", &sheet, &path));
    EXPECT_EQ(sheet, 33);
    EXPECT_EQ(path, "resource/sound/bcabc/CueSheet_BWABC_05");
    ASSERT_TRUE(MakeTechniqueVoiceSheet(5, 8, "BWXY_A_CHARA.emb", "Xy", &sheet, &path));
    EXPECT_EQ(sheet, 31); // side 0 column 8 meets side 1 column 0
    EXPECT_EQ(path, "resource/sound/bcxy/CueSheet_BWXy_A");
    const struct {
        int32_t category;
        int32_t column;
        const char* name;
        const char* code;
    } refused[] = {
        {6, 2, "BWABC_05.emb", "ABC"},         // no "_CHARA"
        {6, 2, "BWABC_CHARA.emb", "ABC"},      // stem "BWABC" has no '_'
        {6, 2, "BWABC_05_CHARA.emb", "../x"},  // code leaves the folder
        {6, 2, "BWABC_05_CHARA.emb", "a/b"},   {6, 2, "BWABC_05_CHARA.emb", "a\\b"},
        {7, 0, "BWABC_05_CHARA.emb", "ABC"},   // extra characters have no voice sheet
        {5, 9, "BWABC_05_CHARA.emb", "ABC"},   // past the slots
        {5, 0, nullptr, "ABC"},
    };
    for (const auto& test : refused) {
        sheet = -1;
        path.clear();
        EXPECT_FALSE(MakeTechniqueVoiceSheet(test.category, test.column, test.name, test.code, &sheet, &path))
            << (test.name ? test.name : "null") << " " << test.code;
        EXPECT_EQ(sheet, -1);
        EXPECT_EQ(path, "");
    }
}

TEST(BattleVoiceSheetTest, OverrideFlagsHaveSevenPlacesASide) {
    VoiceOverrideFlags::Clear();
    VoiceOverrideFlags::Set(0, 6, 1);
    VoiceOverrideFlags::Set(1, 0, 1);
    VoiceOverrideFlags::Set(0, 7, 1); // outside: ignored
    EXPECT_EQ(VoiceOverrideFlags::Get(0, 6), 1);
    EXPECT_EQ(VoiceOverrideFlags::Get(1, 0), 1);
    // Columns 7 and 8 have no place of their own: they read 0, not side 1's flags.
    EXPECT_EQ(VoiceOverrideFlags::Get(0, 7), 0);
    EXPECT_EQ(VoiceOverrideFlags::Get(0, 8), 0);
    EXPECT_EQ(VoiceOverrideFlags::Get(1, 7), 0);
    EXPECT_EQ(VoiceOverrideFlags::Get(2, 0), 0);
    VoiceOverrideFlags::Clear();
    EXPECT_EQ(VoiceOverrideFlags::Get(0, 6), 0);
}

TEST(BattleMotionEventTest, ReadyMarkClearsTheGuardedFieldOnce) {
    std::vector<uint8_t> image(40, 0xAB);
    image[0] = '#';
    const uint32_t guard = 5;
    std::memcpy(image.data() + 28, &guard, 4);
    ASSERT_TRUE(MarkMotionEventImageReady(image.data(), image.size()));
    EXPECT_EQ(image[0], '!');
    for (size_t at = 24; at < 32; ++at) {
        EXPECT_EQ(image[at], 0) << at;
    }
    EXPECT_EQ(image[23], 0xAB);
    EXPECT_EQ(image[32], 0xAB);
    // Marked already: nothing changes.
    image[24] = 7;
    EXPECT_TRUE(MarkMotionEventImageReady(image.data(), image.size()));
    EXPECT_EQ(image[24], 7);
    // A zero guard leaves the field.
    std::vector<uint8_t> unguarded(32, 0x11);
    unguarded[0] = '#';
    std::memset(unguarded.data() + 28, 0, 4);
    ASSERT_TRUE(MarkMotionEventImageReady(unguarded.data(), unguarded.size()));
    EXPECT_EQ(unguarded[24], 0x11);
    // Too short to hold the fields: untouched.
    std::vector<uint8_t> shortImage(31, '#');
    const std::vector<uint8_t> before = shortImage;
    EXPECT_FALSE(MarkMotionEventImageReady(shortImage.data(), shortImage.size()));
    EXPECT_EQ(shortImage, before);
    EXPECT_FALSE(MarkMotionEventImageReady(nullptr, 40));
}

// The battle's side of the slots, recording what the table asked.
class RecordingSlotUsers : public BattleSlotUsers {
public:
    void ReleaseSlotEffects(int32_t category, int32_t column) override { released.push_back({category, column}); }
    void ForgetMotionEvents(const uint8_t* image) override { forgotten.push_back(image); }
    uint8_t GetUnitVoiceFlag(int32_t side, int32_t column) const override {
        return voiceFlags[static_cast<size_t>(side * 9 + column)];
    }
    std::vector<std::pair<int32_t, int32_t>> released;
    std::vector<const uint8_t*> forgotten;
    std::array<uint8_t, 18> voiceFlags{};
};

// Slots loaded through the archive: a file table of our own and the files its rows name.
class BattleSlotLoadTest : public TestSupport::ArchiveTest {
protected:
    void SetUp() override {
        TestSupport::ArchiveTest::SetUp();
        m_previousLanguage = MessageTable::GetInstance().language;
        MessageTable::GetInstance().language = 1; // English
        DemoCommandTable::Build();
    }
    void TearDown() override {
        MessageTable::GetInstance().language = m_previousLanguage;
        CardDatabase::Shutdown();
        TestSupport::ArchiveTest::TearDown();
    }

    static BattleTableWriter Table() {
        BattleTableWriter writer;
        writer.AddRow(0, Row("Battle/x/", "BASE", {{0, "BBBASE.emb"}, {1, "BBlist.xml"}, {3, "BBN.emb"}, {7, "BBD.dem"}}));
        writer.AddRow(0, Row("Battle/x/", "BAD", {{7, "BBBAD.dem"}}));
        writer.AddRow(2, Row("Battle/ch/", "", {{1, "BCABCDE_01.emb"}}));
        writer.AddRow(3, Row("Battle/w/", "TECH",
                             {{0, "BWABC_05_CHARA.emb"}, {2, "BWtwo.emb"}, {3, "BWfx.emb"}, {4, "BWfour.emb"},
                              {5, "BWABC_05_VOICE.emb"}}));
        writer.AddRow(5, Row("Battle/t/", "", {{0, "BBT0.emb"}, {12, "BBT12.emb"}}));
        writer.AddEffectId({"BWfx.xyz", 0, 1, 0, -1});
        writer.AddEffectId({"BWfx.xyz", 1, 5, 0, 2});
        writer.AddEffectId({"BWfx.xyz", 2, 1, 3, 2});
        writer.AddEffectId({"BWfx.xyz", 3, -1, 0, 0});
        return writer;
    }

    // An effect container of four items: entry 2's word is 0, entry 3's points past the end.
    static std::vector<uint8_t> Container() {
        std::vector<uint8_t> bytes(28 + 4 * 8 + 16, 0);
        const uint32_t count = 4;
        const uint32_t table = 28;
        std::memcpy(bytes.data() + 12, &count, 4);
        std::memcpy(bytes.data() + 24, &table, 4);
        const uint32_t words[4] = {32, 30, 0, 1000};
        for (uint32_t i = 0; i < 4; ++i) {
            std::memcpy(bytes.data() + table + 8 * i, &words[i], 4);
        }
        return bytes;
    }

    void WriteFiles(bool withNumberedImage) {
        std::vector<uint8_t> fileTable;
        std::vector<uint8_t> effectIds;
        std::string error;
        ASSERT_TRUE(Table().BuildFileTable(&fileTable, &error)) << error;
        ASSERT_TRUE(Table().BuildEffectIdTable(&effectIds, &error)) << error;
        ::Velk::Tools::DemoPackageWriter demos;
        demos.AddDemo({"one", 10, {}});
        std::vector<uint8_t> demo;
        ASSERT_TRUE(demos.Build(&demo, &error)) << error;
        std::vector<uint8_t> badDemo = demo;
        const uint64_t outside = badDemo.size();
        std::memcpy(badDemo.data() + 8, &outside, 8);
        std::vector<::Velk::Tools::PackEntry> entries = {
            {"QVFileTable64.bin", fileTable, false, ""},
            {"QVEfctIDTable.etb", effectIds, false, ""},
            {"x/BBBASE.emb", TestSupport::Bytes("base"), false, ""},
            {"x/BBlist.xml", TestSupport::Bytes("<x/>"), false, ""},
            {"x/BBN.emb", TestSupport::Bytes("plain"), false, ""},
            {"x/en/BBN.emb", TestSupport::Bytes("english"), false, ""},
            {"x/BBD.dem", demo, false, ""},
            {"x/BBBAD.dem", badDemo, false, ""},
            {"ch/bsk/BCABC.bsk", TestSupport::Bytes("plain stem"), false, ""},
            {"w/BWABC_05_CHARA.emb", TestSupport::Bytes("motions"), false, ""},
            {"w/BWfx.emb", Container(), false, ""},
            {"w/BWABC_05_VOICE_en.emb", TestSupport::Bytes("voice"), false, ""},
            {"t/BBT0.emb", TestSupport::Bytes("t0"), false, ""},
            {"t/BBT12.emb", TestSupport::Bytes("t12"), false, ""},
        };
        if (withNumberedImage) {
            entries.push_back({"ch/bsk/BCABCM3.bsk", TestSupport::Bytes("numbered"), false, ""});
        }
        WriteEveryArchive();
        WriteArchive(0, entries);
        Platform::Archive::Harness::SetManualServer(true);
        // One card of form number 3.
        ::Velk::Tools::CardDatabaseWriter cards;
        cards.AddCard(TestSupport::MakeCard(1000, "Abc", 3));
        ASSERT_TRUE(CardDatabase::OpenImage(cards.Build(), &error)) << error;
    }

    template <typename Predicate> bool StepUntil(Predicate done) {
        for (int step = 0; step < 200; ++step) {
            if (done()) {
                return true;
            }
            Platform::Archive::ExecuteServer();
        }
        return done();
    }

    // Paths the archive was asked for since the last call, in order.
    std::vector<std::string> NewLoads() {
        std::vector<std::string> paths;
        const auto loads = Platform::Archive::Harness::Loads();
        for (size_t index = m_seenLoads; index < loads.size(); ++index) {
            paths.push_back(loads[index].path);
        }
        m_seenLoads = loads.size();
        return paths;
    }

    // A table with both images relocated.
    std::unique_ptr<BattleResourceTable> MakeTable() {
        auto table = std::make_unique<BattleResourceTable>();
        EXPECT_TRUE(StepUntil([&] { return table->IsLoaded() || table->HasFailed(); }));
        EXPECT_TRUE(table->Relocate());
        NewLoads();
        return table;
    }

    bool LoadAll(BattleResourceTable& table) {
        return StepUntil([&] { return table.AreAllSlotsLoaded() || table.HasFailedSlot(); }) &&
               table.AreAllSlotsLoaded();
    }

    int32_t m_previousLanguage = 0;
    size_t m_seenLoads = 0;
};

TEST_F(BattleSlotLoadTest, RequestedPathsByCategory) {
    WriteFiles(true);
    ASSERT_EQ(StartManager(), 1);
    auto table = MakeTable();
    struct Case {
        const char* what;
        int32_t category;
        int32_t column;
        int32_t row;
        bool languageFolder;
        std::vector<std::string> paths;
    };
    const Case cases[] = {
        {"category 0: .xml skipped", 0, 0, 0, false, {"x/BBBASE.emb", "x/BBN.emb", "x/BBD.dem"}},
        {"category 0 in the language folder", 0, 1, 0, true, {"x/BBBASE.emb", "x/en/BBN.emb", "x/BBD.dem"}},
        {"category 2: numbered image exists", 2, 4, 0, false, {"ch/bsk/BCABCM3.bsk"}},
        {"category 5: language file, columns 2 and 4 never", 5, 0, 0, false,
         {"w/BWABC_05_CHARA.emb", "w/BWfx.emb", "w/BWABC_05_VOICE_en.emb"}},
        {"category 10: never column 12", 10, 0, 0, false, {"t/BBT0.emb"}},
    };
    for (const Case& test : cases) {
        table->AssignSlot(test.category, test.column, test.row, 0);
        table->SetLanguageFolder(test.languageFolder);
        ASSERT_EQ(table->LoadSlot(test.category, test.column), 0) << test.what;
        table->SetLanguageFolder(false);
        ASSERT_TRUE(LoadAll(*table)) << test.what;
        std::vector<std::string> loads = NewLoads();
        std::sort(loads.begin(), loads.end());
        std::vector<std::string> expected = test.paths;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(loads, expected) << test.what;
    }
    // The stored name stays what GetSlotPath gives.
    EXPECT_EQ(table->GetSlotPath(2, 4, 1), "Battle/ch/BCABCDE_01.emb");
    EXPECT_EQ(table->GetSlotPath(0, 1, 3), "Battle/x/BBN.emb");
    EXPECT_EQ(table->GetSlotFileSize(0, 1, 3), 7u); // "english"
    // A second load without a new assignment requests nothing more.
    EXPECT_EQ(table->LoadSlot(0, 0), 0);
    EXPECT_TRUE(LoadAll(*table));
    EXPECT_TRUE(NewLoads().empty());
}

TEST_F(BattleSlotLoadTest, WithoutTheNumberedImageThePlainStemIsRequested) {
    WriteFiles(false);
    ASSERT_EQ(StartManager(), 1);
    auto table = MakeTable();
    table->AssignSlot(3, 0, 0, 0);
    ASSERT_EQ(table->LoadSlot(3, 0), 0);
    ASSERT_TRUE(LoadAll(*table));
    EXPECT_EQ(NewLoads(), std::vector<std::string>{"ch/bsk/BCABC.bsk"});
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(table->GetSlotFile(3, 0, 1)), 10), "plain stem");
}

TEST_F(BattleSlotLoadTest, ReleaseSlotTellsTheBattleAboutThatSlotOnly) {
    WriteFiles(true);
    ASSERT_EQ(StartManager(), 1);
    auto table = MakeTable();
    RecordingSlotUsers users;
    table->SetSlotUsers(&users);
    table->AssignSlot(2, 1, 0, 0); // assigning releases first: the battle hears of (2, 1)
    table->AssignSlot(2, 2, 0, 0);
    ASSERT_EQ(table->LoadSlot(2, 1), 0);
    ASSERT_EQ(table->LoadSlot(2, 2), 0);
    ASSERT_TRUE(LoadAll(*table));
    const uint8_t* image = table->GetSlotFile(2, 1, 1);
    ASSERT_NE(image, nullptr);
    users.released.clear();
    table->ReleaseSlot(2, 1);
    EXPECT_EQ(users.released, (std::vector<std::pair<int32_t, int32_t>>{{2, 1}}));
    EXPECT_EQ(users.forgotten, std::vector<const uint8_t*>{image});
    EXPECT_EQ(table->GetSlotFile(2, 1, 1), nullptr);
    EXPECT_NE(table->GetSlotFile(2, 2, 1), nullptr); // the other slot keeps its image
    // An empty slot has no image to forget; invalid places tell nothing.
    table->ReleaseSlot(2, 1);
    EXPECT_EQ(users.forgotten.size(), 1u);
    table->ReleaseSlot(2, 9);
    EXPECT_EQ(users.released.size(), 2u);
    table->SetSlotUsers(nullptr);
}

TEST_F(BattleSlotLoadTest, DemoDataIsRelocatedOnceAndABadPackageReadsAsNotLoaded) {
    WriteFiles(true);
    ASSERT_EQ(StartManager(), 1);
    auto table = MakeTable();
    table->AssignSlot(0, 2, 0, 0);
    table->AssignSlot(0, 3, 1, 0);
    EXPECT_EQ(table->GetSlotDemoData(0, 2), nullptr); // nothing requested yet
    ASSERT_EQ(table->LoadSlot(0, 2), 0);
    ASSERT_EQ(table->LoadSlot(0, 3), 0);
    ASSERT_TRUE(LoadAll(*table));
    uint8_t* demo = table->GetSlotDemoData(0, 2);
    ASSERT_NE(demo, nullptr);
    EXPECT_TRUE(DemoPackage::IsRelocated(demo));
    EXPECT_EQ(DemoPackage::FindDemo(demo, "one"), 0);
    EXPECT_EQ(table->GetSlotDemoData(0, 2), demo); // once
    EXPECT_EQ(table->GetSlotModel(0, 2), table->GetSlotFile(0, 2, 0));
    // The malformed package is refused and left as it arrived.
    EXPECT_EQ(table->GetSlotDemoData(0, 3), nullptr);
    EXPECT_EQ(table->GetSlotFile(0, 3, 7)[0], '#');
    EXPECT_EQ(table->GetSlotDemoData(-1, 0), nullptr);
}

TEST_F(BattleSlotLoadTest, FindEffectIdsReadsTheContainerWithinItsSize) {
    WriteFiles(true);
    ASSERT_EQ(StartManager(), 1);
    auto table = MakeTable();
    table->AssignSlot(6, 0, 0, 0);
    ASSERT_EQ(table->LoadSlot(6, 0), 0);
    ASSERT_TRUE(LoadAll(*table));
    const uint8_t* container = table->GetSlotFile(6, 0, 3);
    ASSERT_NE(container, nullptr);
    const uint8_t* marker = reinterpret_cast<const uint8_t*>(&marker);
    const uint8_t* effect = marker;
    const uint8_t* material = marker;
    const uint8_t* texture = marker;
    // Variant 0: effect item 1, texture item 0, material -1 leaves its output untouched.
    ASSERT_TRUE(table->FindEffectIds(6, 0, 0, &effect, &material, &texture));
    EXPECT_EQ(effect, container + 28 + 8 + 30);
    EXPECT_EQ(texture, container + 28 + 32);
    EXPECT_EQ(material, marker);
    // Variant 1: effect index past the count, material entry with a 0 word: null items.
    ASSERT_TRUE(table->FindEffectIds(6, 0, 1, &effect, &material, &texture));
    EXPECT_EQ(effect, nullptr);
    EXPECT_EQ(material, nullptr);
    // Variant 2: texture entry whose offset leaves the container.
    ASSERT_TRUE(table->FindEffectIds(6, 0, 2, &effect, &material, &texture));
    EXPECT_EQ(texture, nullptr);
    EXPECT_NE(effect, nullptr);
    // Variant 3 has effect index -1; variant 9 is not in the table; slot (6, 1) is empty.
    EXPECT_FALSE(table->FindEffectIds(6, 0, 3, &effect, &material, &texture));
    EXPECT_FALSE(table->FindEffectIds(6, 0, 9, &effect, &material, &texture));
    EXPECT_FALSE(table->FindEffectIds(6, 1, 0, &effect, &material, &texture));
}

} // namespace
} // namespace Vantor::Velk
