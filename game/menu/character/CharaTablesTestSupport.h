#pragma once
// Shared by the tests of the character tables: installs game data made from the sample generator's tables
// (changed as a test needs) with the sample avatar race names, and publishes card databases.

#include "game/data/CardDatabase.h"
#include "game/data/CardRules.h"
#include "game/menu/character/CharaTables.h"
#include "game/resource/GameData.h"
#include "game/resource/GameDataFile.h"
#include "game/resource/GameDataTestSupport.h"
#include "tools/CardDatabaseWriter.h"
#include "tools/GameDataWriter.h"
#include "tools/SampleCharaTables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Vantor::Velk::TestSupport {

// Installs the tables' sections and the sample avatar race names as the game data (after `edit` changed
// the writer) and rebuilds the card rules and the tables.
template <typename Edit>
void InstallCharaGameData(const ::Velk::Tools::SampleCharaData& data, Edit edit) {
    ::Velk::Tools::GameDataWriter writer;
    for (int32_t race = 0; race < 8; ++race) {
        writer.Set("CardRules", "AvatarRace." + std::to_string(race), ::Velk::Tools::SampleAvatarRaceName(race));
    }
    ::Velk::Tools::AddCharaTableSections(data, &writer);
    edit(&writer);
    InstallGameDataWriter(writer);
    CardRules::Reload();
    ReloadCharaTables();
}

// Drops the card database and the game data, and rebuilds the rules and tables from nothing.
inline void ResetCharaGameData() {
    CardDatabase::Shutdown();
    GameData::Install(GameDataFile());
    CardRules::Reload();
    ReloadCharaTables();
    GameData::Reset();
}

class CharaTablesTest : public ::testing::Test {
protected:
    void TearDown() override { ResetCharaGameData(); }

    static ::Velk::Tools::SampleCharaData Sample() {
        return ::Velk::Tools::MakeSampleCharaData(::Velk::Tools::SampleAvatarRaceLabels());
    }

    // Installs the tables' sections (after `edit` changed the writer) and rebuilds the tables.
    template <typename Edit>
    static void Install(const ::Velk::Tools::SampleCharaData& data, Edit edit) {
        InstallCharaGameData(data, edit);
    }
    static void Install(const ::Velk::Tools::SampleCharaData& data) {
        Install(data, [](::Velk::Tools::GameDataWriter*) {});
    }

    // Publishes the sample card table of the tables (with no other cards), optionally changed.
    template <typename Edit>
    static void PublishCards(const ::Velk::Tools::SampleCharaData& data, Edit edit) {
        std::vector<::Velk::Tools::CardDataCard> cards;
        ASSERT_TRUE(::Velk::Tools::MakeSampleCharaCards(data, {}, &cards));
        edit(&cards);
        ::Velk::Tools::CardDatabaseWriter writer;
        for (const auto& card : cards) {
            writer.AddCard(card);
        }
        ::Velk::Tools::AddSampleCharaForms(data, &writer);
        std::string error;
        ASSERT_TRUE(CardDatabase::OpenImage(writer.Build(), &error)) << error;
    }
    static void PublishCards(const ::Velk::Tools::SampleCharaData& data) {
        PublishCards(data, [](std::vector<::Velk::Tools::CardDataCard>*) {});
    }
};

} // namespace Vantor::Velk::TestSupport
