#pragma once
// Shared by the tests of the card rules: invented "CardRules" game data and a helper that publishes a card
// database image built with the tools' writer.

#include "game/data/CardDatabase.h"
#include "game/data/CardRules.h"
#include "game/resource/GameData.h"
#include "tools/CardDatabaseWriter.h"

#include <gtest/gtest.h>

#include <string>

namespace Vantor::Velk::TestSupport {

// Invented texts: none of them is a real game text.
inline const char* kInventedCardRules = R"(
[CardRules]
SpecialTypeWord.1 = Odd(Giant)
SpecialTypeWord.2 = Odd(Two-A)
SpecialTypeWord.3 = Odd(Two-B)
SpecialTypeWord.4 = Odd(Three)
SpecialTypeWord.5 = Odd(Four-A)
SpecialTypeWord.6 = Odd(Four-B)
SpecialTypeWord.7 = Odd(Four-C)
SpecialTypeWord.8 = Odd(Plain)
CloseCombatWord = Punchy
EnergyBlastWord = Beamy
AvatarRace.0 = Alf
AvatarRace.1 = Bex
AvatarRace.2 = Cid
AvatarRace.3 = Dov
AvatarRace.4 = Eno
AvatarRace.5 = Fay
AvatarRace.6 = Gus
AvatarRace.7 = Hal
GiantBossName = Colossus
PlayerAvatarLabel = You(Avatar)
FusedCharacterName = Fusey
FusedHalfName = Halfy
DefaultMove.Character = Nobody
DefaultMove.Name = Nothing
Boss.1 = Villain
Boss.2 = Wyrm
Boss.3 = Colossus
Boss.4 = Drake
SpecialTypeClass.1.1 = Odd(Giant)
SpecialTypeClass.2.1 = Odd(Two-A)
SpecialTypeClass.2.2 = Odd(Two-B)
SpecialTypeClass.3.1 = Odd(Three)
SpecialTypeClass.4.1 = Odd(Four-A)
SpecialTypeClass.4.2 = Odd(Four-B)
SpecialTypeClass.4.3 = Odd(Four-C)
PlateStyle.1 = Villain
PlateStyle.1.Form = 9
PlateStyle.1.Style = 2
PlateStyle.2 = Maker
PlateStyle.2.Form = 0
PlateStyle.2.Style = 1
Fusion.1.Ability = Fuse
Fusion.1.First = Alpha
Fusion.1.FirstForm = 0
Fusion.1.Second = Beta
Fusion.1.SecondForm = 1
Fusion.2.Ability = Absorb
Fusion.2.First = Gamma
Fusion.2.FirstForm = 2
Fusion.2.Second =
Fusion.2.SecondForm = -1
Alias.First = Kid
Alias.Second = Grown
AvatarModel.Prefix = m
AvatarModel.Fixed = x
AvatarModel.Race.0 = a
AvatarModel.Race.1 = b
AvatarModel.Race.2 = c
AvatarModel.Race.3 = d
AvatarModel.Race.4 = e
AvatarModel.Race.5 = f
AvatarModel.Race.6 = g
AvatarModel.Race.7 = h
AvatarModel.Hero = H
AvatarModel.Elite = E
AvatarModel.Berserker = B
)";

// Installs the invented rules for the test's lifetime and shuts the card database down afterwards.
class CardRulesTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameDataFile data;
        std::string error;
        ASSERT_TRUE(data.Parse(kInventedCardRules, &error)) << error;
        GameData::Install(std::move(data));
        CardRules::Reload();
    }
    void TearDown() override {
        CardDatabase::Shutdown();
        GameData::Install(GameDataFile());
        CardRules::Reload();
        GameData::Reset();
    }

    static void Publish(const ::Velk::Tools::CardDatabaseWriter& writer) {
        std::string error;
        ASSERT_TRUE(CardDatabase::OpenImage(writer.Build(), &error)) << error;
    }

    static CardDatabase& Db() { return *CardDatabase::GetInstance(); }
};

inline ::Velk::Tools::CardDataCard MakeCard(int32_t id, const std::string& name, int32_t form = 0,
                                            const std::string& typeWord = "") {
    ::Velk::Tools::CardDataCard card;
    card.id = id;
    card.code = "T-" + std::to_string(id);
    card.characterName = name;
    card.characterCode = "c" + std::to_string(id);
    card.formNumber = form;
    card.battleTypeWord = typeWord;
    return card;
}

} // namespace Vantor::Velk::TestSupport
