#include "game/battle/demo/DemoTableSet.h"

#include "game/battle/BattleRandomState.h"
#include "game/battle/demo/DemoTestSupport.h"
#include "game/resource/FileLoaderTestSupport.h"
#include "game/resource/form/TableResource.h"
#include "platform/archive/ArchiveHarness.h"
#include "platform/archive/FileSystem.h"
#include "tools/TableResourceWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Vantor::Velk {
namespace {

namespace Harness = Platform::Archive::Harness;
using ::Velk::Tools::TableResourceWriter;
using TestSupport::Bytes;
using TestSupport::SeedBefore;

// A table of rows whose params are given by row index (every other row of `count` empty).
std::vector<uint8_t> TableFile(int32_t count, const std::vector<std::pair<int32_t, std::string>>& params) {
    TableResourceWriter writer("table");
    for (int32_t row = 0; row < count; ++row) {
        std::string param;
        for (const auto& [index, text] : params) {
            if (index == row) {
                param = text;
            }
        }
        writer.Item("row" + std::to_string(row), param);
    }
    return Bytes(writer.Build());
}

// The form archive's entry of a path under "resource/form/".
std::string Entry(const std::string& path) {
    return path.substr(std::string("resource/form/").size());
}

class DemoTableSetTest : public TestSupport::ArchiveTest {
protected:
    void SetUp() override {
        ArchiveTest::SetUp();
        BattleRandomState::Reset();
    }
    void TearDown() override {
        BattleRandomState::Reset();
        ArchiveTest::TearDown();
    }
    // Polls until loaded, running the file server between calls; the number of calls.
    static int32_t LoadAll(DemoTableSet& tables) {
        int32_t calls = 0;
        while (tables.IsLoaded() == 0 && calls < 200) {
            ++calls;
            Platform::Archive::ExecuteServer();
        }
        return calls;
    }
};

TEST_F(DemoTableSetTest, LoadsCaseListsStepByStepAndMissingFilesReadEmpty) {
    Harness::SetManualServer(true);
    const std::string caseOne = "resource/form/scene/battle/demo/list/one.xml";
    const std::string caseTwo = "resource/form/scene/battle/demo/list/two.xml";
    const std::string rushList = "resource/form/scene/battle/demo/list/rush.xml";
    WriteArchive(2, {
                        {Entry(DemoTableSet::TablePath(0)), TableFile(64, {{0, caseOne}, {8, caseTwo}}), false, ""},
                        {Entry(DemoTableSet::TablePath(14)), TableFile(64, {{0, rushList}, {1, "../../secret.xml"}}),
                         false, ""},
                        {Entry(caseOne), TableFile(3, {{0, "scene/a.xml"}, {2, "scene/b.xml"}}), false, ""},
                        {Entry(caseTwo), TableFile(1, {{0, "scene/c.xml"}}), false, ""},
                        {Entry(rushList), TableFile(1, {{0, "scene/r.xml"}}), false, ""},
                    });
    ASSERT_EQ(1, StartManager());
    DemoTableSet tables;
    EXPECT_EQ(0, tables.IsLoaded()); // nothing has arrived
    Platform::Archive::ExecuteServer();
    EXPECT_EQ(0, tables.IsLoaded()); // table 0 arrived: its candidate files are requested
    EXPECT_EQ(1, tables.indexed[0]);
    EXPECT_EQ(0, tables.indexed[1]); // one table per call
    EXPECT_NE(nullptr, tables.listFiles[0][0]);
    EXPECT_NE(nullptr, tables.listFiles[0][8]);
    EXPECT_EQ(nullptr, tables.listFiles[0][9]);
    LoadAll(tables);
    EXPECT_EQ(1, tables.loaded);
    EXPECT_EQ((std::vector<std::string>{"scene/a.xml", "scene/b.xml"}), tables.GetAttackTable(0, 0)[0]);
    EXPECT_EQ((std::vector<std::string>{"scene/c.xml"}), tables.GetAttackTable(-3, -1)[8]); // clamped
    EXPECT_TRUE(tables.GetAttackTable(0, 0)[9].empty());
    EXPECT_TRUE(tables.GetAttackTable(1, 9)[0].empty()); // a missing file: empty lists
    EXPECT_EQ((std::vector<std::string>{"scene/r.xml"}), tables.GetRushTable(7)[0]);
    EXPECT_EQ(nullptr, tables.listFiles[14][1]); // a path leaving the tree is refused
    EXPECT_EQ(nullptr, tables.tableFiles[0]);
    EXPECT_EQ(1, tables.IsLoaded());
}

TEST_F(DemoTableSetTest, RatioRowsAndTheirPicks) {
    Harness::SetManualServer(true);
    WriteArchive(2, {{Entry(DemoRatioTablePath(0)), TableFile(64, {{0, "10"}, {1, "0"}, {8, "10"}, {9, "x"}}), false,
                      ""}});
    ASSERT_EQ(1, StartManager());
    auto resource = std::make_shared<TableResource>();
    ASSERT_EQ(0, resource->RequestLoad(DemoRatioTablePath(0)));
    std::vector<DemoRatioRow> rows;
    EXPECT_EQ(0, IndexRatioTable(resource, rows));
    Platform::Archive::ExecuteServer();
    EXPECT_EQ(1, IndexRatioTable(resource, rows));
    EXPECT_EQ(nullptr, resource);
    ASSERT_EQ(3u, rows.size()); // "", "0" left out
    EXPECT_EQ(1, rows[0].attackers);
    EXPECT_EQ(2, rows[1].attackers);
    EXPECT_EQ(1, rows[1].targets);
    EXPECT_EQ(0, rows[2].weight); // no digits
    EXPECT_EQ(1, IndexRatioTable(resource, rows));

    // Entry weights 10 and 20 (S = 30): remainders 0..10 pick one attacker, 11..29 two.
    const std::vector<DemoRatioRow> ratio = {{1, 1, 10}, {2, 1, 10}};
    const std::vector<std::pair<uint32_t, int32_t>> cases = {{0, 1}, {10, 1}, {11, 2}, {29, 2}, {30 + 11, 2}};
    for (const auto& [draw, attackers] : cases) {
        BattleRandomState::Set(SeedBefore(draw));
        int32_t a = 0;
        int32_t t = 0;
        PickRatioCutSize(0, ratio, 2, 1, &a, &t);
        EXPECT_EQ(attackers, a) << draw;
        EXPECT_EQ(1, t) << draw;
        EXPECT_EQ(draw, BattleRandomState::Get());
    }
    // Three actors in the cut: the smallest matching count, no draw.
    const uint32_t before = BattleRandomState::Get();
    int32_t a = 0;
    int32_t t = 0;
    PickRatioCutSize(3, ratio, 2, 1, &a, &t);
    EXPECT_EQ(1, a);
    EXPECT_EQ(before, BattleRandomState::Get());
    PickRatioCutSize(3, {{2, 1, 5}}, 3, 1, &a, &t);
    EXPECT_EQ(2, a);
    // Nothing matches: (1, 1), no draw.
    PickRatioCutSize(0, {{4, 4, 9}}, 2, 1, &a, &t);
    EXPECT_EQ(1, a);
    EXPECT_EQ(before, BattleRandomState::Get());
}

TEST_F(DemoTableSetTest, PickDemoFallsBackToTheFirstOneOnOneDemo) {
    Harness::SetManualServer(true);
    ASSERT_EQ(1, StartManager());
    DemoTableSet::CaseLists lists;
    lists[0] = {"resource/form/scene/one_a.xml", "resource/form/scene/one_b.xml"};
    lists[9] = {"resource/form/scene/two_a.xml", "resource/form/scene/two_b.xml", "/abs/two_c.xml"};
    struct Case {
        int32_t attackers;
        int32_t targets;
        uint32_t draw;
        std::string path;
        int32_t outAttackers;
        int32_t outTargets;
    };
    const std::vector<Case> cases = {
        {2, 2, 4, "resource/form/scene/two_b.xml", 2, 2},
        {3, 2, 4, "resource/form/scene/one_a.xml", 1, 1},  // empty case: no draw, one on one
        {12, 1, 4, "resource/form/scene/one_a.xml", 1, 1}, // clamped to 8 attackers, empty
    };
    for (const Case& c : cases) {
        BattleRandomState::Set(SeedBefore(c.draw));
        TableResource resource;
        int32_t a = c.attackers;
        int32_t t = c.targets;
        EXPECT_TRUE(PickDemoFromTable(resource, lists, &a, &t));
        EXPECT_EQ(c.path, resource.GetPath());
        EXPECT_EQ(c.outAttackers, a);
        EXPECT_EQ(c.outTargets, t);
    }
    BattleRandomState::Set(SeedBefore(2));
    TableResource refused;
    int32_t a = 2;
    int32_t t = 2;
    EXPECT_FALSE(PickDemoFromTable(refused, lists, &a, &t));
    EXPECT_FALSE(refused.IsLoadPending());
    DemoTableSet::CaseLists empty;
    EXPECT_FALSE(PickDemoFromTable(refused, empty, &a, &t));
    EXPECT_FALSE(IsContainedResourcePath("C:/x.xml"));
    EXPECT_FALSE(IsContainedResourcePath("scene\\..\\x.xml"));
    EXPECT_TRUE(IsContainedResourcePath("scene/..x/x.xml"));
}

} // namespace
} // namespace Vantor::Velk
