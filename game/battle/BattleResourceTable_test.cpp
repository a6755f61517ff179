#include "game/battle/BattleResourceTable.h"

#include "game/battle/BattleContext.h"
#include "game/battle/BattleCore.h"
#include "game/battle/BattleLoadTask.h"
#include "game/battle/BattleSession.h"
#include "game/battle/BattleSessionTestSupport.h"

#include "game/resource/FileLoaderTestSupport.h"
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
        for (const char* name : {"QVFileTable64.bin", "QVEfctIDTable.etb", "common/BBBASE.emb"}) {
            const bool isBase = std::string(name).find("BBBASE") != std::string::npos;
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
    table.SetLanguageFolder(true);
    EXPECT_EQ(table.LoadSlot(0, 0), 0);
    table.SetLanguageFolder(false);
    EXPECT_EQ(table.GetSlotRequestCount(0, 0), 1);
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
            table.LoadSlot(0, 0);
            std::unique_ptr<BattleLoadTask> task(BattleLoadTask::Create());
            EXPECT_EQ(task->StepLoading(), 0); // battle begun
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
