#pragma once
// Test support of the team combo units: game data with the character tables and the combo unit
// sections of the sample tools, a card database the test fills with unit rows and cards, and a
// begun battle whose teams take units carrying those cards (no character is loaded; each unit gets
// its card detail directly).

#include "game/battle/BattleContext.h"
#include "game/battle/BattleGameData.h"
#include "game/battle/BattleManager.h"
#include "game/battle/BattleSessionTestSupport.h"
#include "game/battle/BattleState.h"
#include "game/battle/BattleTeam.h"
#include "game/battle/BattleUnit.h"
#include "game/data/CardDatabase.h"
#include "game/data/CardInfo.h"
#include "game/data/CardRules.h"
#include "game/menu/character/CharaTablesTestSupport.h"
#include "game/resource/GameData.h"
#include "game/resource/GameDataFile.h"
#include "platform/os/TempFolder.h"
#include "tools/CardDatabaseWriter.h"
#include "tools/GameDataWriter.h"
#include "tools/SampleCharaTables.h"
#include "tools/SampleComboUnits.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Vantor::Velk::TestSupport {

class ComboFixture : public CharaTablesTest {
public:
    void SetUp() override {
        writerCards = ::Velk::Tools::CardDatabaseWriter();
        cards = 0;
        unitRows = 0;
        chara = Sample();
        Install(chara, [](::Velk::Tools::GameDataWriter* writer) { ::Velk::Tools::AddComboUnitSections(writer); });
        BattleGameData::Reload();
        // Card 0 is the default record.
        AddCard("ZZZ", 0, -1);
    }
    void TearDown() override {
        session.EndBattle();
        manager = nullptr;
        CharaTablesTest::TearDown();
        BattleGameData::Reload();
    }

    // A unit row; returns its row number.
    int32_t AddUnitRow(const std::string& name, int32_t threshold, int32_t cost, const std::string& display = "板",
                       const std::string& textA = "A", const std::string& textB = "B") {
        writerCards.AddUnit(name, threshold, cost, display, textA, textB);
        return unitRows++;
    }
    // A card of the character in the variant (form number) with a unit row (-1 none); returns its index.
    int32_t AddCard(const std::string& name, int32_t variant, int32_t unitRow, int32_t series = 0,
                    const std::vector<std::pair<std::string, int32_t>>& members = {}, int32_t mark = 0) {
        ::Velk::Tools::CardDataCard card;
        card.id = 1000 + cards;
        card.code = "C" + std::to_string(cards);
        card.characterName = name;
        card.characterCode = "ABC";
        card.formNumber = variant;
        card.unitIndex = unitRow;
        card.unitSeries = series;
        card.markUnit = mark;
        card.unitString = unitRow >= 0 ? "UNT_DEMO" : "";
        card.battleParameters[1] = 1000;
        for (size_t member = 0; member < members.size() && member < 4; ++member) {
            card.unitMemberNames[member] = members[member].first;
            card.unitMemberForms[member] = members[member].second;
        }
        writerCards.AddCard(card);
        return cards++;
    }
    // Publishes the cards and begins a battle.
    void Begin() {
        std::string error;
        ASSERT_TRUE(CardDatabase::OpenImage(writerCards.Build(), &error)) << error;
        session.BeginBattle();
        manager = GetBattleManager();
        ASSERT_NE(nullptr, manager);
        BattleState& state = manager->GetState();
        state.hpPlates[0].hp = state.hpPlates[0].maxHp = 10000;
        state.hpPlates[1].hp = state.hpPlates[1].maxHp = 10000;
        for (int32_t side = 0; side < 2; ++side) {
            if (Team(side)->GetEnergyPlate() == nullptr) {
                Team(side)->CreateHud(side);
            }
        }
    }
    BattleTeam* Team(int32_t side) { return manager->GetTeam(side).get(); }
    // A present unit with stamina 100 carrying the card (its combo unit made by the factory).
    BattleUnit* Place(int32_t side, int32_t slot, int32_t card) {
        BattleUnit* unit = Team(side)->AddUnit(slot, card);
        unit->chara.cardInfo = std::make_unique<CardInfo>(card, side);
        unit->chara.specialKind = 0;
        unit->stamina.stamina = 100;
        unit->CreateComboUnit();
        return unit;
    }
    void SetEnergy(int32_t side, int32_t lamps) {
        EnergyPlate* plate = Team(side)->GetEnergyPlate();
        plate->targetStocks = lamps;
        plate->baseStocks = lamps;
        plate->shownStocks = lamps;
    }

    Platform::Os::TestSupport::TempFolder folder{"velk-combo"};
    ::Velk::Tools::SampleCharaData chara;
    ::Velk::Tools::CardDatabaseWriter writerCards;
    int32_t cards = 0;
    int32_t unitRows = 0;
    SimpleBattleSession session;
    BattleManager* manager = nullptr;
};

} // namespace Vantor::Velk::TestSupport
