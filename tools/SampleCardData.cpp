#include "tools/SampleCardData.h"

#include "game/data/CardDatabase.h"
#include "tools/CardDatabaseWriter.h"
#include "tools/SampleCharaTables.h"

#include <string>

namespace Velk::Tools {

namespace {

constexpr int32_t kSampleCreatedMissionId = 9000;

CardDatabaseWriter SampleDatabase(bool characterCards) {
    CardDatabaseWriter writer;
    std::vector<CardDataCard> cards;
    struct Sample {
        int32_t id;
        const char* code;
        const char* rarity;
        const char* name;
        const char* characterCode;
        const char* variant;
        int32_t power;
        int32_t guard;
        int32_t speed;
    };
    const Sample samples[] = {
        {100001, "SD1-001", "C", "Arlen", "ARL", "01", 120, 60, 40},
        {100002, "SD1-002", "R", "Arlen", "ARL", "02", 150, 70, 45},
        {100003, "SD1-003", "SR", "Brisa", "BRS", "01", 180, 50, 60},
        {100004, "SD1-004", "UR", "Corvin", "CRV", "01", 210, 90, 35},
        {100005, "SD1-005", "C", "Dalia", "DAL", "01", 110, 80, 50},
        {100006, "SD1-006", "SR", "Brisa", "BRS", "03", 190, 55, 62},
    };
    for (const Sample& sample : samples) {
        CardDataCard card;
        card.id = sample.id;
        card.code = sample.code;
        card.rarity = sample.rarity;
        card.characterName = sample.name;
        card.characterCode = sample.characterCode;
        card.variantCode = sample.variant;
        card.battleParameters[0] = sample.power;
        card.battleParameters[1] = sample.guard;
        card.battleParameters[2] = sample.speed;
        card.specialMoveName = std::string(sample.name) + " Strike";
        card.specialMoveKind = sample.id % 2 == 0 ? "SK-Beam" : "SK-Strike";
        card.battleTypeWord = "ヒーロー";
        card.specialMoveLevel = 1;
        card.abilityNames[0] = "Power Up";
        card.unitIndex = sample.id % 2 == 0 ? 0 : -1;
        card.pictureName = std::string(sample.code) + ".png";
        cards.push_back(card);
    }
    // Special-move kinds and moves; the attack words and row 0's default pair are the invented texts of
    // the sample game data's "CardRules" section (tools/SampleGameData.cpp).
    writer.AddSpecialMoveKind("SK-Strike", "仮打撃");
    writer.AddSpecialMoveKind("SK-Beam", "仮気弾");
    writer.AddSpecialMove("仮なし", "仮技なし", 5);
    for (const char* name : {"Arlen", "Brisa", "Corvin", "Dalia"}) {
        writer.AddSpecialMove(name, std::string(name) + " Strike", 20);
    }
    writer.AddUnit("Twin Blades", 40, 20, "Twin Blades", "Two allies strike together.");
    writer.AddAbility("Power Up", 1, 1, "Power Up");
    writer.AddAbility("Guard Up", 1, 2, "Guard Up");
    // The records a user-made mission's battle writes into: seven placeholder cards that receive the
    // edited cards, mission 9000 with its opponent profile (row 0) and mission text 9000.
    for (int32_t slot = 0; slot < 7; ++slot) {
        CardDataCard placeholder;
        placeholder.id = 230015 + slot;
        placeholder.code = "EDIT-" + std::to_string(slot + 1);
        placeholder.characterName = "Arlen";
        placeholder.characterCode = "ARL";
        cards.push_back(placeholder);
    }
    if (characterCards) {
        const SampleCharaData chara = MakeSampleCharaData(SampleAvatarRaceLabels());
        std::vector<CardDataCard> table;
        MakeSampleCharaCards(chara, cards, &table);
        cards = std::move(table);
        AddSampleCharaForms(chara, &writer);
    }
    for (const CardDataCard& card : cards) {
        writer.AddCard(card);
    }
    writer.AddCpuProfile("Created mission", {});
    writer.AddMission(kSampleCreatedMissionId, 0);
    writer.AddMissionText(kSampleCreatedMissionId, 0, "", "");
    return writer;
}

} // namespace

bool WriteSampleCardData(const std::filesystem::path& root, std::string* error, bool characterCards) {
    // One image serves the nine languages.
    const std::vector<uint8_t> bytes = SampleDatabase(characterCards).Build();
    for (int32_t language = 0; language < 9; ++language) {
        const std::filesystem::path path = root / Vantor::Velk::CardDatabase::MakePath(language);
        if (!CardDatabaseWriter::WriteBytes(path, bytes, error)) {
            return false;
        }
    }
    return true;
}

} // namespace Velk::Tools
