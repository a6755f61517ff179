#include "game/network/peer/PlayerDataPacket.h"

#include "engine/core/LogTestSupport.h"
#include "game/data/AvatarStatus.h"
#include "game/data/CardDatabase.h"
#include "game/spine/GameSystem.h"
#include "tools/CardDatabaseWriter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace Vantor::Network {
namespace {

// A card database of three cards, two units (the main-entry table) and three abilities (the entry table).
class PlayerDataPacketTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::Velk::Tools::CardDatabaseWriter writer;
        for (int32_t id = 1; id <= 3; ++id) {
            ::Velk::Tools::CardDataCard card;
            card.id = 100 + id;
            card.code = "C" + std::to_string(id);
            writer.AddCard(card);
        }
        writer.AddUnit("unitA", 1, 1, "Unit A", "a");
        writer.AddUnit("unitB", 1, 1, "Unit B", "b");
        writer.AddAbility("abilityA", 0, 1, "Ability A");
        writer.AddAbility("abilityB", 0, 2, "Ability B");
        writer.AddAbility("abilityC", 0, 3, "Ability C");
        std::string error;
        ASSERT_TRUE(Velk::CardDatabase::OpenImage(writer.Build(), &error)) << error;
        ASSERT_EQ(Velk::CardDatabase::GetInstance()->GetCardCount(), 3);
    }
    void TearDown() override { Velk::CardDatabase::Shutdown(); }

    // Fields that all pass the checks.
    static PlayerData GoodData() {
        PlayerData data;
        data.selection = {2, 0, 1};
        data.values = {11, -12};
        data.slot = 3;
        data.record.fill(0x5A);
        data.secondRecord.fill(0xA5);
        data.avatarByte = 7;
        data.parameters = {13000, 0, 450};
        data.mainEntry = 1;
        data.entries = {0, 1, 2, 0, 2, 1, 0};
        data.avatarBytes = {1, 2, 3};
        data.avatarValue = -77;
        data.playerValue = 123456;
        return data;
    }
};

TEST_F(PlayerDataPacketTest, WritesAndReadsTheWholeLayout) {
    PlayerDataPacket packet;
    EXPECT_EQ(packet.Size(), 136u);
    EXPECT_EQ(packet.GetTypeId(), 1);
    const PlayerData data = GoodData();
    packet.WriteData(data);
    EXPECT_EQ(packet.Read<int32_t>(24), 2);
    EXPECT_EQ(packet.Read<int32_t>(32), 1);
    EXPECT_EQ(packet.Read<int32_t>(36), -1); // after the count
    EXPECT_EQ(packet.Read<int32_t>(60), -12);
    EXPECT_EQ(packet.Read<uint8_t>(87), 0x5A);
    EXPECT_EQ(packet.Read<uint8_t>(99), 0xA5);
    EXPECT_EQ(packet.Read<uint8_t>(100), 3);
    EXPECT_EQ(packet.Read<uint16_t>(102), 13000);
    EXPECT_EQ(packet.Read<uint16_t>(108), 1);
    EXPECT_EQ(packet.Read<uint16_t>(122), 0);
    EXPECT_EQ(packet.Read<uint16_t>(120), 1);
    EXPECT_EQ(packet.Read<uint8_t>(126), 3);
    EXPECT_EQ(packet.Read<int32_t>(128), -77);
    EXPECT_EQ(packet.Read<int32_t>(132), 123456);

    int32_t refused = -1;
    const PlayerData back = packet.ReadChecked(&refused);
    EXPECT_EQ(refused, 0);
    EXPECT_EQ(back.selection, data.selection);
    EXPECT_EQ(back.values, data.values);
    EXPECT_EQ(back.record, data.record);
    EXPECT_EQ(back.secondRecord, data.secondRecord);
    EXPECT_EQ(back.parameters, data.parameters);
    EXPECT_EQ(back.entries, data.entries);
    EXPECT_EQ(back.avatarBytes, data.avatarBytes);
    EXPECT_EQ(back.playerValue, data.playerValue);
}

TEST_F(PlayerDataPacketTest, OutOfRangeValuesAreRefusedAndLogged) {
    struct Case {
        const char* name;
        void (*spoil)(PlayerData&);
        void (*check)(const PlayerData&);
    };
    const Case cases[] = {
        {"entry past the cards", [](PlayerData& d) { d.selection = {2, 3, 1}; },
         [](const PlayerData& d) { EXPECT_EQ(d.selection, (std::vector<int32_t>{2, 1})); }},
        {"negative entry", [](PlayerData& d) { d.selection = {-5, 0}; },
         [](const PlayerData& d) { EXPECT_EQ(d.selection, (std::vector<int32_t>{0})); }},
        {"slot past the avatar slots", [](PlayerData& d) { d.slot = 4; },
         [](const PlayerData& d) {
             EXPECT_EQ(d.slot, 0);
             EXPECT_EQ(d.record[0], 0);
             EXPECT_EQ(d.secondRecord[11], 0);
         }},
        {"main entry past its table", [](PlayerData& d) { d.mainEntry = 2; },
         [](const PlayerData& d) { EXPECT_EQ(d.mainEntry, 0); }},
        {"entry index past its table", [](PlayerData& d) { d.entries[6] = 0xFFFF; },
         [](const PlayerData& d) {
             EXPECT_EQ(d.entries[6], 0);
             EXPECT_EQ(d.entries[4], 2); // the others stay
         }},
        {"parameter above the cap", [](PlayerData& d) { d.parameters[1] = 13001; },
         [](const PlayerData& d) {
             EXPECT_EQ(d.parameters[1], 0);
             EXPECT_EQ(d.parameters[0], 13000);
         }},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.name);
        PlayerData data = GoodData();
        item.spoil(data);
        PlayerDataPacket packet;
        packet.WriteData(data);
        const int before = Vantor::Testing::LogCount("Network", "refused");
        int32_t refused = 0;
        const PlayerData checked = packet.ReadChecked(&refused);
        EXPECT_EQ(refused, 1);
        EXPECT_EQ(Vantor::Testing::LogCount("Network", "refused"), before + 1);
        item.check(checked);
    }
}

TEST_F(PlayerDataPacketTest, WithoutCardTablesOnlyAbsentValuesPass) {
    Velk::CardDatabase::Shutdown();
    PlayerDataPacket packet;
    packet.WriteData(GoodData());
    int32_t refused = 0;
    const PlayerData checked = packet.ReadChecked(&refused);
    EXPECT_TRUE(checked.selection.empty());
    EXPECT_EQ(checked.mainEntry, 0);
    EXPECT_EQ(checked.entries, (std::array<uint16_t, 7>{}));
    EXPECT_EQ(refused, 3 + 1 + 4);
}

TEST_F(PlayerDataPacketTest, FillAndApplyGoThroughTheGameSystem) {
    PlayerDataPacket packet;
    packet.Fill(); // no game system: nothing changes
    EXPECT_EQ(packet.Read<int32_t>(24), -1);
    EXPECT_EQ(packet.Apply(true).selection.size(), 0u);

    Velk::GameSystem system(1);
    system.playerCards[0] = std::make_shared<Velk::PlayerCardList>();
    system.playerCards[0]->Append(1);
    system.playerCards[0]->Append(2);
    Velk::AvatarStatus::GetInstance()->sheets[1].totals = {5, 6, 7};
    Velk::AvatarStatus::GetInstance()->sheets[0].totals = {300, 200, 100};
    packet.Fill();
    EXPECT_EQ(packet.Read<int32_t>(24), 1);
    EXPECT_EQ(packet.Read<int32_t>(28), 2);
    EXPECT_EQ(packet.Read<int32_t>(32), -1);
    EXPECT_EQ(packet.Read<int32_t>(52), -1);
    EXPECT_EQ(packet.Read<uint16_t>(102), 300);
    EXPECT_EQ(packet.Read<uint16_t>(106), 100);

    // The remote side takes at most seven entries, refused ones left out.
    PlayerData remote = GoodData();
    remote.selection = {0, 1, 2, 9, 0, 1, 2, 0};
    PlayerDataPacket received;
    received.WriteData(remote);
    int32_t refused = 0;
    const PlayerData applied = received.Apply(false, &refused);
    EXPECT_EQ(refused, 1);
    const std::shared_ptr<Velk::PlayerCardList> side = system.GetSideWeak(1).lock();
    ASSERT_NE(side, nullptr);
    ASSERT_EQ(side->GetCount(), 7u);
    EXPECT_EQ(side->Get(2), 2);
    EXPECT_EQ(side->Get(3), 0);
    EXPECT_EQ(applied.values, (std::array<int32_t, 2>{0, 0}));
    EXPECT_EQ(received.Apply(true).values, remote.values);
    EXPECT_EQ(system.GetSideWeak(0).lock()->GetCount(), 2u); // the local side is untouched
}

} // namespace
} // namespace Vantor::Network
