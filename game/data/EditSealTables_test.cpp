#include "game/data/EditSealTables.h"

#include <gtest/gtest.h>

namespace Vantor::Velk {
namespace {

TEST(EditSealTables, EachTableIsSearchedByIdOnItsOwn) {
    EditSealTables& tables = EditSealTables::GetInstance();
    std::vector<EditSealRow> characters;
    for (int32_t id : {10009, 10001, 10005, 10003, 10007}) {
        characters.push_back(EditSealRow{id, "C" + std::to_string(id), id % 7, "c"});
    }
    tables.SetRows(EditSealTables::Table::Character, characters);
    tables.SetRows(EditSealTables::Table::Frame, {EditSealRow{16001, "F", 4, "frame"}});

    for (int32_t id : {10001, 10003, 10005, 10007, 10009}) {
        const EditSealRow* row = EditSealTables::FindCharacter(id);
        ASSERT_NE(row, nullptr) << id;
        EXPECT_EQ(row->nameMsgId, "C" + std::to_string(id));
    }
    for (int32_t id : {10000, 10002, 10010}) {
        EXPECT_EQ(EditSealTables::FindCharacter(id), nullptr) << id;
    }
    EXPECT_EQ(EditSealTables::FindFrame(16001)->resourceName, "frame");
    EXPECT_EQ(EditSealTables::FindBackground(16001), nullptr);
    EXPECT_EQ(EditSealTables::FindEffect(10001), nullptr);
    tables.Clear();
    EXPECT_EQ(EditSealTables::FindFrame(16001), nullptr);
}

} // namespace
} // namespace Vantor::Velk
