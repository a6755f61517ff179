#include "tools/CardDatabaseWriter.h"

#include "tools/SampleCardData.h"

#include "engine/core/Log.h"
#include "game/data/AccessoryTables.h"
#include "game/data/CardDatabase.h"
#include "game/resource/AddOnManager.h"
#include "game/resource/FileLoaderTestSupport.h"
#include "game/resource/MessageTable.h"
#include "platform/steam/AddOns.h"
#include "platform/archive/FileSystem.h"
#include "platform/archive/ArchiveTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace Velk::Tools {
namespace {

using Vantor::Velk::CardDatabase;
using Vantor::Velk::TestSupport::ArchiveTest;
namespace CardData = Vantor::Velk::CardData;

constexpr const char* kPath = "resource/Battle/QVCardData64_eng.wdb";
constexpr const char* kEntry = "QVCardData64_eng.wdb";

// Keeps the texts printed to the card data log channel.
class CaptureSink : public Vantor::LogSink {
public:
    void Write(Vantor::LogChannel&, const char* text) override { texts.emplace_back(text); }
    bool Contains(const std::string& part) const {
        for (const std::string& text : texts) {
            if (text.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
    std::vector<std::string> texts;
};

CaptureSink& LogCapture() {
    static CaptureSink* sink = [] {
        static CaptureSink instance;
        Vantor::LogChannelRegistry::GetInstance()->GetOrCreate("CardData")->AddSink(&instance);
        return &instance;
    }();
    return *sink;
}

CardDataCard Card(int32_t id, const std::string& code, const std::string& name, const std::string& characterCode,
                  const std::string& variant, int32_t form) {
    CardDataCard card;
    card.id = id;
    card.code = code;
    card.characterName = name;
    card.characterCode = characterCode;
    card.variantCode = variant;
    card.formNumber = form;
    return card;
}

// Rows: 0 valid, 1 invalid (its strings are set but must read as empty), 2..4 valid.
CardDatabaseWriter SampleWriter() {
    CardDatabaseWriter writer;
    CardDataCard first = Card(1001, "BT1-001", "HeroA", "HRA", "0a", 1);
    first.rarity = "SR";
    first.battleParameters[0] = 120;
    first.battleParameters[1] = 80;
    first.battleParameters[2] = 40;
    first.specialMoveLevel = 3;
    first.specialMoveName = "Blast";
    first.battleTypeWord = "TypeWord";
    first.unitIndex = 1;
    writer.AddCard(first);
    CardDataCard invalid = Card(1002, "BT1-002", "Hidden", "HID", "01", 0);
    invalid.valid = 0;
    writer.AddCard(invalid);
    writer.AddCard(Card(1003, "BT1-003", "HeroB", "HRB", "0F", 2));
    writer.AddCard(Card(1004, "BT1-004", "HeroA", "HRA", "03", 2));
    writer.AddCard(Card(1005, "BT1-005", "HeroC", std::string(40, 'X'), "x", 0));
    writer.AddUnit("UnitZero", 5, 3, "Unit Zero", "zero text");
    writer.AddUnit("UnitOne", 7, -1, "Unit One", "one text");
    writer.AddUnit("アクセサリーユニット１２", 1, 1, "Acc unit", "");
    writer.AddAbility("Power Up", 1, 11, "Power Up!");
    writer.AddAbility("アクセサリーアビリティ３", 20, 12, "Acc ability");
    writer.AddAbility("アクセサリー特殊アビリティ１４", 20, 13, "Acc special");
    return writer;
}

int64_t TableOffset(const std::vector<uint8_t>& file, int32_t table) {
    int64_t offset;
    std::memcpy(&offset, file.data() + 0x68 + 8 * table, sizeof(offset));
    return offset;
}

void SetInt64(std::vector<uint8_t>& file, size_t at, int64_t value) {
    std::memcpy(file.data() + at, &value, sizeof(value));
}

void SetInt32(std::vector<uint8_t>& file, size_t at, int32_t value) {
    std::memcpy(file.data() + at, &value, sizeof(value));
}

class CardDatabaseLoadTest : public ArchiveTest {
protected:
    void TearDown() override {
        CardDatabase::Shutdown();
        ArchiveTest::TearDown();
    }

    void Install(const std::vector<uint8_t>& bytes) {
        WriteArchive(0, {{kEntry, bytes, false, ""}});
        ASSERT_EQ(StartManager(), 1);
    }

    // Opens the file in the background and steps the server until the read ends (bounded).
    void OpenInBackground(const char* path) {
        CardDatabase::Open(path, true);
        for (int step = 0; step < 5000 && !CardDatabase::IsLoaded() && !CardDatabase::IsFailed(); ++step) {
            Platform::Archive::ExecuteServer();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    CardDatabase& Db() { return *CardDatabase::GetInstance(); }
};

TEST(CardDatabaseWriterTest, HeaderCountsOffsetsAndTableRelativeStrings) {
    const std::vector<uint8_t> file = SampleWriter().Build();
    ASSERT_GE(file.size(), CardData::kHeaderSize);
    int32_t cards;
    std::memcpy(&cards, file.data() + 0x0c, sizeof(cards));
    EXPECT_EQ(cards, 5);
    int32_t units;
    std::memcpy(&units, file.data() + 0x0c + 4 * 4, sizeof(units));
    EXPECT_EQ(units, 3);
    EXPECT_EQ(TableOffset(file, 0), 280);
    EXPECT_EQ(TableOffset(file, 1), 280 + 5 * 344);
    // The first card's code is stored relative to table 0; the first unit's name relative to table 4.
    int64_t code;
    std::memcpy(&code, file.data() + TableOffset(file, 0), sizeof(code));
    EXPECT_STREQ(reinterpret_cast<const char*>(file.data() + TableOffset(file, 0) + code), "BT1-001");
    int64_t unit;
    std::memcpy(&unit, file.data() + TableOffset(file, 4), sizeof(unit));
    EXPECT_STREQ(reinterpret_cast<const char*>(file.data() + TableOffset(file, 4) + unit), "UnitZero");
    std::string error;
    EXPECT_TRUE(CardDatabase::CheckImage(file.data(), file.size(), &error)) << error;
}

TEST(CardDatabaseWriterTest, RelocationSharesEqualStringsAndEmptiesInvalidCards) {
    std::vector<uint8_t> file = SampleWriter().Build();
    ASSERT_TRUE(CardDatabase::CheckAndRelocateImage(file.data(), file.size(), nullptr));
    const auto* header = reinterpret_cast<const CardData::FileHeader*>(file.data());
    const auto* cards = reinterpret_cast<const CardData::CardRecord*>(header->offsets[0]);
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(cards), file.data() + 280);
    EXPECT_STREQ(cards[0].characterName, "HeroA");
    EXPECT_EQ(cards[0].characterName, cards[3].characterName); // one stored string
    EXPECT_STREQ(cards[1].code, "BT1-002");
    EXPECT_STREQ(cards[1].characterName, "");
    EXPECT_STREQ(cards[1].variantCode, "");
    EXPECT_EQ(cards[1].id, 1002);
}

TEST(CardDatabaseWriterTest, CheckImageRefusesOffsetsAndCountsOutsideTheFile) {
    const std::vector<uint8_t> good = SampleWriter().Build();
    struct Case {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> spoil;
    };
    const Case cases[] = {
        {"shorter than the header", [](std::vector<uint8_t>& f) { f.resize(200); }},
        {"truncated strings", [](std::vector<uint8_t>& f) { f.resize(f.size() - 3); }},
        {"truncated records", [](std::vector<uint8_t>& f) { f.resize(280 + 344 * 2); }},
        {"huge count", [](std::vector<uint8_t>& f) { SetInt32(f, 0x0c, 0x7fffffff); }},
        {"negative table offset", [](std::vector<uint8_t>& f) { SetInt64(f, 0x68 + 8 * 3, -8); }},
        {"table 16 offset past the end", [](std::vector<uint8_t>& f) { SetInt64(f, 0x68 + 8 * 16, 1 << 30); }},
        {"string past the end",
         [](std::vector<uint8_t>& f) { SetInt64(f, static_cast<size_t>(TableOffset(f, 0)) + 0x18, 1 << 30); }},
        {"string before the file",
         [](std::vector<uint8_t>& f) { SetInt64(f, static_cast<size_t>(TableOffset(f, 4)), -100000); }},
        {"huge string offset",
         [](std::vector<uint8_t>& f) { SetInt64(f, static_cast<size_t>(TableOffset(f, 4)), INT64_MAX); }}};
    for (const Case& test : cases) {
        std::vector<uint8_t> file = good;
        test.spoil(file);
        std::string error;
        EXPECT_FALSE(CardDatabase::CheckImage(file.data(), file.size(), &error)) << test.name;
        EXPECT_FALSE(error.empty()) << test.name;
    }
}

TEST(CardDatabaseWriterTest, CheckImageKeepsWhatTheFormatAllows) {
    std::vector<uint8_t> file = SampleWriter().Build();
    // A string before its table (here the zero padding of the header) reads as that text.
    SetInt64(file, static_cast<size_t>(TableOffset(file, 4)), 0x64 - TableOffset(file, 4));
    // The 24 other strings of an invalid card are not read, so they may hold anything.
    SetInt64(file, static_cast<size_t>(TableOffset(file, 0)) + 344 + 0x18, 1 << 30);
    // A count of 0 or less is an empty table whatever the records would need.
    SetInt32(file, 0x0c + 4 * 17, -5);
    std::string error;
    ASSERT_TRUE(CardDatabase::CheckImage(file.data(), file.size(), &error)) << error;
    ASSERT_TRUE(CardDatabase::CheckAndRelocateImage(file.data(), file.size(), nullptr));
    const auto* header = reinterpret_cast<const CardData::FileHeader*>(file.data());
    EXPECT_STREQ(reinterpret_cast<const CardData::UnitRecord*>(header->offsets[4])->name, "");
    EXPECT_STREQ(reinterpret_cast<const CardData::CardRecord*>(header->offsets[0])[1].characterName, "");
}

TEST(CardDatabaseWriterTest, PathsCarryTheLanguageSuffix) {
    EXPECT_EQ(CardDatabase::MakePath(0), "resource/Battle/QVCardData64_jpn.wdb");
    EXPECT_EQ(CardDatabase::MakePath(1), "resource/Battle/QVCardData64_eng.wdb");
    EXPECT_EQ(CardDatabase::MakePath(8), "resource/Battle/QVCardData64_rus.wdb");
    EXPECT_EQ(CardDatabase::MakePath(9), "resource/Battle/QVCardData64.wdb");
}

TEST_F(CardDatabaseLoadTest, SynchronousLoadAnswersTheLookUps) {
    Install(SampleWriter().Build());
    CardDatabase::Open(kPath, false);
    ASSERT_TRUE(CardDatabase::IsLoaded());
    EXPECT_FALSE(CardDatabase::IsFailed());
    // Not published yet: every look-up answers its default.
    EXPECT_EQ(Db().GetCardCount(), 0);
    EXPECT_EQ(CardDatabase::GetCurrentImage(), nullptr);
    CardDatabase::BuildAccessoryIndex();
    ASSERT_NE(CardDatabase::GetCurrentImage(), nullptr);
    EXPECT_EQ(CardDatabase::GetCurrentImage(), CardDatabase::GetLoadedImage());

    CardDatabase& db = Db();
    EXPECT_EQ(db.GetCardCount(), 5);
    EXPECT_EQ(db.FindIndexById(1003), 2);
    EXPECT_EQ(db.FindIndexById(1002), -1); // invalid record
    EXPECT_EQ(db.GetCardId(1), -1);
    EXPECT_STREQ(db.GetCardCode(1), "BT1-002");
    EXPECT_EQ(db.GetCharacterName(1), "");
    EXPECT_EQ(db.GetCardId(0), 1001);
    EXPECT_STREQ(db.GetCardCode(0), "BT1-001");
    EXPECT_EQ(db.GetRarityCode(0), "SR");
    EXPECT_EQ(db.GetCharacterName(0), "HeroA");
    EXPECT_STREQ(db.GetCharacterCode(0), "HRA");
    EXPECT_EQ(db.GetFormNumber(2), 2);
    EXPECT_EQ(db.GetBattleParameter1(0), 120);
    EXPECT_EQ(db.GetBattleParameter2(0), 80);
    EXPECT_EQ(db.GetBattleParameter3(0), 40);
    EXPECT_EQ(db.GetSpecialMoveLevel(0), 3);
    EXPECT_STREQ(db.GetSpecialMoveName(0), "Blast");
    EXPECT_STREQ(db.GetBattleTypeWord(0), "TypeWord");
    EXPECT_STREQ(db.GetUnitName(0), "UnitOne");
    EXPECT_STREQ(db.GetUnitDisplayName(0), "Unit One");
    EXPECT_STREQ(db.GetUnitText(0), "one text");
    EXPECT_EQ(db.GetUnitThreshold(0), 7);
    EXPECT_STREQ(db.GetUnitName(2), ""); // unit index -1
    EXPECT_EQ(db.GetUnitThreshold(2), -1);
    EXPECT_EQ(db.GetCharaResourceId(0), "BCHRA");
    EXPECT_EQ(db.GetCharaResourceId(4), "BC" + std::string(40, 'X')); // whole, not cut to a buffer
    std::string prefix;
    db.GetVariantPrefix(0, &prefix);
    EXPECT_EQ(prefix, "0a");

    // Variant numbers, including the code without a second hexadecimal character.
    EXPECT_EQ(db.ParseHexField(0), 10);
    EXPECT_EQ(db.ParseHexField(2), 15);
    EXPECT_EQ(db.GetNameVariant(3), 3);
    LogCapture().texts.clear();
    EXPECT_EQ(db.ParseHexField(4), -1);
    EXPECT_TRUE(LogCapture().Contains("invalid stoi argument"));

    // Searches.
    EXPECT_EQ(db.FindIndexByCharacterCode("HRA", 0), 0);
    EXPECT_EQ(db.FindIndexByCharacterCode("HRA", 1), 3);
    EXPECT_EQ(db.FindIndexByCharacterCode("HRA", 4), 0); // wraps to the rows before the start
    EXPECT_EQ(db.FindIndexByCharacterCode("HRA", 9), 0);
    EXPECT_EQ(db.FindIndexByCharacterCode("NONE", 0), -1);
    EXPECT_EQ(db.FindIndexByCharacterForm("HeroA", 2), 3);
    EXPECT_EQ(db.FindIndexByCharacterForm("HeroA", 5), -1);
    EXPECT_EQ(db.FindIndexByCodeVariantForm("HRA", 3, 2), 3);
    EXPECT_EQ(db.FindIndexByCodeVariantForm("HRA", 10, 2), -1);

    // Reward look-ups.
    const Vantor::Velk::CardRecord* reward = db.GetCard(2);
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(reward->id, 1003);
    EXPECT_EQ(reward->cardNumber, "BT1-003");
    EXPECT_EQ(reward->rarityCode, "C");
    EXPECT_EQ(db.GetCard(5), nullptr);

    // Accessory rows by number.
    EXPECT_EQ(CardDatabase::GetAccessoryAbilityRow(2), 1);
    EXPECT_EQ(CardDatabase::GetAccessoryAbilityRow(0), -1);
    EXPECT_EQ(CardDatabase::GetAccessorySpecialAbilityRow(13), 2);
    EXPECT_EQ(CardDatabase::GetAccessoryUnitRow(1, 4), 2); // accessory 12
    EXPECT_EQ(CardDatabase::GetAccessoryUnitRow(0, 4), -1);
}

TEST_F(CardDatabaseLoadTest, DefaultsOutOfRangeAndWithoutAnImage) {
    CardDatabase empty;
    Install(SampleWriter().Build());
    CardDatabase::Open(kPath, false);
    CardDatabase::BuildAccessoryIndex();
    for (CardDatabase* db : {&empty, CardDatabase::GetInstance()}) {
        for (int32_t index : {-1, 5, 1000}) {
            EXPECT_EQ(db->GetCardRecord(index), nullptr);
            EXPECT_EQ(db->GetCardId(index), -1);
            EXPECT_EQ(db->GetReferenceId(index), -1);
            EXPECT_STREQ(db->GetCardCode(index), "ILLEGAL NAME");
            EXPECT_EQ(db->GetRarityCode(index), "C");
            EXPECT_EQ(db->GetCharacterName(index), "ILLEGAL NAME");
            EXPECT_STREQ(db->GetCharacterCode(index), "");
            EXPECT_STREQ(db->GetVariantCode(index), "");
            EXPECT_EQ(db->GetFormNumber(index), 0);
            EXPECT_EQ(db->GetBattleParameter1(index), 0);
            EXPECT_STREQ(db->GetSpecialMoveName(index), "ILLEGAL NAME");
            EXPECT_STREQ(db->GetBattleTypeWord(index), "ILLEGAL NAME");
            EXPECT_EQ(db->GetCharaResourceId(index), "ILLEGAL NAME");
            EXPECT_STREQ(db->GetUnitName(index), "");
            EXPECT_EQ(db->GetUnitThreshold(index), -1);
            EXPECT_EQ(db->ParseHexField(index), -1);
            EXPECT_EQ(db->GetCard(index), nullptr);
        }
        EXPECT_EQ(db->GetUnit(-1), nullptr);
        EXPECT_EQ(db->GetUnit(3), nullptr);
        EXPECT_FALSE(db->ReplaceUnit(3, CardData::UnitRecord{}));
        EXPECT_FALSE(db->ReplaceCard(-1, CardData::CardRecord{}));
    }
    EXPECT_EQ(empty.GetCardCount(), 0);
    EXPECT_EQ(empty.FindIndexById(1001), -1);
    EXPECT_EQ(empty.FindSpecialMoveKind("KindA"), nullptr);
    EXPECT_EQ(empty.FindSpecialMove("HeroA", "Blast"), nullptr);
    EXPECT_EQ(empty.FindAbilityByName("Power Up"), nullptr);
    EXPECT_TRUE(empty.IsCharacterAllowed("HeroB", 4, 3));
    EXPECT_EQ(empty.GetLevelGain1(0, 0, 1), 0);
    EXPECT_STREQ(empty.GetText(0), "");
    EXPECT_EQ(empty.GetTextId("KEY_ONE"), 0);
    EXPECT_EQ(empty.GetGrowthCount(), 0);
    EXPECT_FLOAT_EQ(empty.DrawWeightedValue([] { return 1u; }, 7), 0.0f);
}

TEST_F(CardDatabaseLoadTest, ReplaceCardKeepsTheRowIdAndReplaceUnitOverwrites) {
    Install(SampleWriter().Build());
    CardDatabase::Open(kPath, false);
    CardDatabase::BuildAccessoryIndex();
    CardDatabase& db = Db();
    CardData::CardRecord record = *db.GetCardRecord(0);
    record.id = 999;
    record.battleParameter1 = 555;
    ASSERT_TRUE(db.ReplaceCard(2, record));
    EXPECT_EQ(db.GetCardId(2), 1003);
    EXPECT_EQ(db.GetBattleParameter1(2), 555);
    EXPECT_EQ(db.GetCard(2)->rarityCode, "SR");
    CardData::UnitRecord unit = *db.GetUnit(0);
    unit.threshold = 42;
    ASSERT_TRUE(db.ReplaceUnit(1, unit));
    EXPECT_EQ(db.GetUnitThreshold(0), 42);
    EXPECT_EQ(db.FindUnitRow("UnitZero"), 0);
}

TEST_F(CardDatabaseLoadTest, BackgroundLoadPublishesOnlyAfterThePoll) {
    Install(SampleWriter().Build());
    OpenInBackground(kPath);
    ASSERT_TRUE(CardDatabase::IsLoaded());
    EXPECT_EQ(Db().FindIndexById(1001), -1);
    CardDatabase::BuildAccessoryIndex();
    EXPECT_EQ(Db().FindIndexById(1001), 0);
    EXPECT_EQ(Db().GetCardCount(), 5);
}

TEST_F(CardDatabaseLoadTest, LoadingAgainReplacesTheInstance) {
    Install(SampleWriter().Build());
    CardDatabase::Open(kPath, false);
    CardDatabase::BuildAccessoryIndex();
    const CardDatabase* first = CardDatabase::GetInstance();
    CardDatabase::Open(kPath, false);
    EXPECT_EQ(CardDatabase::GetCurrentImage(), nullptr);
    EXPECT_NE(CardDatabase::GetInstance(), nullptr);
    EXPECT_EQ(CardDatabase::GetInstance()->GetCardCount(), 0);
    CardDatabase::BuildAccessoryIndex();
    EXPECT_EQ(CardDatabase::GetInstance()->GetCardCount(), 5);
    (void)first;
}

TEST_F(CardDatabaseLoadTest, MissingFileFailsBothWaysWithoutHanging) {
    Install(SampleWriter().Build());
    for (bool background : {false, true}) {
        if (background) {
            OpenInBackground("resource/Battle/QVCardData64_ger.wdb");
        } else {
            CardDatabase::Open("resource/Battle/QVCardData64_ger.wdb", false);
        }
        EXPECT_FALSE(CardDatabase::IsLoaded()) << background;
        EXPECT_TRUE(CardDatabase::IsFailed()) << background;
        CardDatabase::BuildAccessoryIndex();
        EXPECT_EQ(CardDatabase::GetCurrentImage(), nullptr);
        EXPECT_EQ(CardDatabase::GetInstance()->GetCardCount(), 0);
        EXPECT_STREQ(CardDatabase::GetInstance()->GetCardCode(0), "ILLEGAL NAME");
    }
}

TEST_F(CardDatabaseLoadTest, TruncatedOrInconsistentFileIsNotLoaded) {
    std::vector<uint8_t> file = SampleWriter().Build();
    SetInt32(file, 0x0c + 4 * 4, 1000); // more units than the file holds
    Install(file);
    for (bool background : {false, true}) {
        LogCapture().texts.clear();
        if (background) {
            OpenInBackground(kPath);
        } else {
            CardDatabase::Open(kPath, false);
        }
        EXPECT_FALSE(CardDatabase::IsLoaded()) << background;
        EXPECT_TRUE(CardDatabase::IsFailed()) << background;
        EXPECT_TRUE(LogCapture().Contains("refused")) << background;
        CardDatabase::BuildAccessoryIndex();
        EXPECT_EQ(CardDatabase::GetCurrentImage(), nullptr);
        EXPECT_EQ(CardDatabase::GetInstance()->FindIndexById(1001), -1);
    }
}

TEST_F(CardDatabaseLoadTest, LanguagePackAddOnSuppliesTheFileBothWays) {
    using Vantor::Velk::MessageTable;
    Platform::Steam::Harness::ResetAddOns();
    const char* path = "resource/Battle/QVCardData64_nsp.wdb";
    CardDatabaseWriter base;
    base.AddCard(Card(1, "BASE-1", "Base", "BAS", "01", 0));
    WriteArchive(0, {{"QVCardData64_nsp.wdb", base.Build(), false, ""}});
    WriteArchive(9, {{path, SampleWriter().Build(), false, ""}});
    ASSERT_EQ(StartManager(), 1);
    const int32_t previousLanguage = MessageTable::GetInstance().language;
    {
        Vantor::Velk::SteamAddOnManager manager;
        manager.SetLanguagePacks({{6, Vantor::Velk::kContentAddOn1Id}});
        MessageTable::GetInstance().language = 6;
        for (bool background : {false, true}) {
            CardDatabase::Open(path, background);
            for (int step = 0; step < 5000 && !CardDatabase::IsLoaded() && !CardDatabase::IsFailed(); ++step) {
                manager.Update();
                Platform::Archive::ExecuteServer();
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            ASSERT_TRUE(CardDatabase::IsLoaded()) << background;
            CardDatabase::BuildAccessoryIndex();
            EXPECT_EQ(Db().GetCardCount(), 5) << background;
            EXPECT_STREQ(Db().GetCardCode(0), "BT1-001") << background;
        }
        CardDatabase::Shutdown();
        // Without the pack the base file is read.
        manager.SetLanguagePacks({{6, Vantor::Velk::kNoAddOn}});
        CardDatabase::Open(path, false);
        CardDatabase::BuildAccessoryIndex();
        EXPECT_STREQ(Db().GetCardCode(0), "BASE-1");
        CardDatabase::Shutdown();
    }
    MessageTable::GetInstance().language = previousLanguage;
    Platform::Steam::Harness::ResetAddOns();
}

TEST(SampleCardDataTest, WritesACheckedDatabasePerLanguage) {
    Platform::Archive::TestSupport::TempFolder folder;
    std::string error;
    ASSERT_TRUE(WriteSampleCardData(folder.Path(), &error)) << error;
    for (int32_t language = 0; language < 9; ++language) {
        const std::filesystem::path path = folder.Path() / CardDatabase::MakePath(language);
        std::ifstream in(path, std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_TRUE(CardDatabase::CheckImage(bytes.data(), bytes.size(), &error)) << path << ": " << error;
        int32_t cards;
        std::memcpy(&cards, bytes.data() + 0x0c, sizeof(cards));
        EXPECT_GT(cards, 0);
    }
    // A user-made mission's battle finds its records: mission 9000 naming a real profile row, mission
    // text 9000 and the seven placeholders.
    const std::filesystem::path path = folder.Path() / CardDatabase::MakePath(1);
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_TRUE(CardDatabase::OpenImage(std::move(bytes), &error)) << error;
    const CardDatabase& db = *CardDatabase::GetInstance();
    ASSERT_NE(db.FindMission(9000), nullptr);
    EXPECT_EQ(db.GetCpuProfile(db.GetMissionProfileRow(9000)), db.FindCiProfile("Created mission"));
    EXPECT_NE(db.FindMissionText(9000), nullptr);
    for (int32_t slot = 0; slot < 7; ++slot) {
        EXPECT_GE(db.FindIndexById(230015 + slot), 0) << slot;
    }
    CardDatabase::Shutdown();
}

CardDataRecord Strings(std::map<uint16_t, std::string> strings) {
    CardDataRecord record;
    record.strings = std::move(strings);
    return record;
}

// The sample cards plus records in the other tables.
CardDatabaseWriter TablesWriter() {
    CardDatabaseWriter writer = SampleWriter();
    CardDataRecord kind = Strings({{0x00, "KindA"}, {0x18, "Strike"}});
    writer.Add(1, kind);
    writer.Add(1, Strings({{0x00, "KindB"}, {0x18, "Blast"}}));
    CardDataRecord move = Strings({{0x00, "Default"}, {0x08, "Nothing"}});
    move.SetInt32(0x10, 5);
    writer.Add(2, move);
    move = Strings({{0x00, "HeroA"}, {0x08, "Blast"}});
    move.SetInt32(0x10, 40);
    writer.Add(2, move);
    CardDataRecord growth;
    growth.SetInt32(0x10 + 4 * 10, 77);
    writer.Add(6, growth);
    CardDataRecord mission = Strings({});
    mission.SetInt32(0x00, 501);
    mission.SetInt32(0x04, 4);
    mission.SetInt32(0x0c, 120);
    mission.SetInt32(0x1c, 2);
    mission.SetInt32(0x38 + 4, 9);
    mission.SetInt32(0x58, 3);
    writer.Add(8, mission);
    CardDataRecord missionText = Strings({{0x08, "Win"}});
    missionText.SetInt32(0x00, 501);
    writer.Add(9, missionText);
    CardDataRecord gain;
    gain.SetInt32(0x04 + 4 * 2, 7);
    gain.SetInt32(0x24, 5);
    writer.Add(10, gain);
    CardDataRecord text = Strings({{0x00, "KEY_ONE"}, {0x08, "Text one"}});
    text.SetInt32(0x1c, 31);
    writer.Add(12, text);
    text = Strings({{0x00, "KEY_NUM"}, {0x08, "Number text"}});
    text.SetInt32(0x14, 101);
    text.SetInt32(0x18, 12);
    writer.Add(12, text);
    CardDataRecord item = Strings({{0x10, "Potion"}});
    item.SetInt32(0x00, 5);
    writer.Add(13, item);
    writer.Add(15, item);
    CardDataRecord rule = Strings({{0x00, "HeroB"}});
    rule.SetInt32(0x08, -1);
    rule.SetInt32(0x0c, 3);
    writer.Add(19, rule);
    const std::pair<int32_t, float> weights[] = {{1, 0.5f}, {3, 2.5f}};
    for (const auto& [weight, value] : weights) {
        CardDataRecord weighted;
        weighted.SetInt32(0x08, 7);
        weighted.SetFloat(0x0c, value);
        weighted.SetInt32(0x10, weight);
        writer.Add(21, weighted);
    }
    return writer;
}

TEST_F(CardDatabaseLoadTest, OtherTablesAnswerTheirLookUps) {
    Install(TablesWriter().Build());
    CardDatabase::Open(kPath, false);
    CardDatabase::BuildAccessoryIndex();
    CardDatabase& db = Db();
    // Special moves fall back to row 0.
    EXPECT_STREQ(db.FindSpecialMoveKind("KindB")->attackKind, "Blast");
    EXPECT_STREQ(db.FindSpecialMoveKind("Unknown")->key, "KindA");
    EXPECT_EQ(db.FindSpecialMove("HeroA", "Blast")->power, 40);
    EXPECT_STREQ(db.FindSpecialMove("HeroA", "Other")->name, "Nothing");
    EXPECT_STREQ(db.FindSpecialMoveByName("Blast")->characterName, "HeroA");
    EXPECT_STREQ(db.FindSpecialMoveByName("（必殺技なし）")->characterName, "Default");
    EXPECT_TRUE(db.HasSpecialMove("HeroA", "Blast"));
    EXPECT_FALSE(db.HasSpecialMove("HeroB", "Blast"));
    // Abilities and units.
    EXPECT_EQ(db.GetAbilityId("Power Up"), 11);
    EXPECT_EQ(db.GetAbilityId("Missing"), 0);
    EXPECT_EQ(db.FindAbilityByName(""), nullptr);
    EXPECT_STREQ(db.FindAbilityByDisplayName("Power Up!")->name, "Power Up");
    EXPECT_EQ(db.FindAbilityByDisplayName(nullptr), nullptr);
    CardData::AbilityRecord ability = *db.FindAbilityByName("Power Up");
    ability.abilityId = 99;
    EXPECT_TRUE(db.ReplaceAbility(0, ability));
    EXPECT_EQ(db.GetAbilityId("Power Up"), 99);
    EXPECT_FALSE(db.ReplaceAbility(3, ability));
    EXPECT_FALSE(db.ReplaceAbility(-1, ability));
    EXPECT_EQ(db.FindUnitByName("UnitOne")->threshold, 7);
    EXPECT_EQ(db.FindUnitByName(""), nullptr);
    // Growth.
    EXPECT_EQ(db.GetGrowthCount(), 1);
    EXPECT_EQ(db.GetGrowthValue(0, 10), 77);
    EXPECT_EQ(db.GetGrowthValue(0, 11), -1);
    EXPECT_EQ(db.GetGrowthValue(1, 0), -1);
    EXPECT_NE(db.GetGrowthStep(0, 20), nullptr);
    EXPECT_EQ(db.GetGrowthStep(0, 21), nullptr);
    // Missions.
    EXPECT_NE(db.FindMission(501), nullptr);
    EXPECT_EQ(db.FindMission(-1), nullptr);
    EXPECT_EQ(db.GetMissionField04(501), 4);
    EXPECT_EQ(db.GetMissionSeries(501), 120);
    EXPECT_EQ(db.GetMissionSeries(502), -1);
    EXPECT_EQ(db.GetMissionBattleKind(501), 2);
    EXPECT_EQ(db.GetMissionProfileRow(501), 3);
    EXPECT_EQ(db.GetMissionArrayValue(501, 1), 9);
    EXPECT_EQ(db.GetMissionBattleKind(502), 0);
    EXPECT_EQ(db.FindMissionTextRow(501), 0);
    EXPECT_EQ(db.FindMissionTextRow(502), -1);
    EXPECT_STREQ(reinterpret_cast<const char* const*>(db.FindMissionText(501) + 0x08)[0], "Win");
    // Level gains.
    EXPECT_EQ(db.GetLevelGain1(2, 0, 0), 7);
    EXPECT_EQ(db.GetLevelGain1(2, 0, 1), 10);
    EXPECT_EQ(db.GetLevelGain2(0, 0, 1), 7);
    EXPECT_EQ(db.GetLevelGain1(8, 0, 0), 0);
    EXPECT_EQ(db.GetLevelGain3(0, 1, 0), 0);
    // Texts.
    EXPECT_STREQ(db.GetText(0), "Text one");
    EXPECT_STREQ(db.GetText(2), "");
    EXPECT_EQ(db.FindTextIndex("KEY_NUM"), 1);
    EXPECT_EQ(db.GetTextId("KEY_ONE"), 31);
    EXPECT_EQ(db.GetTextId(nullptr), 0);
    EXPECT_EQ(db.FindTextRowByNumber(12), 1);
    EXPECT_EQ(db.FindTextRowByNumber(13), -1);
    // Items by the low 16 bits.
    EXPECT_NE(db.FindFunctionItem(0x10005), nullptr);
    EXPECT_EQ(db.FindFunctionItem(0), nullptr);
    EXPECT_NE(db.FindFunctionItemByName("Potion"), nullptr);
    EXPECT_NE(db.FindBadgeItem(5), nullptr);
    // Exclusions.
    EXPECT_FALSE(db.IsCharacterAllowed("HeroB", 4, 3));
    EXPECT_TRUE(db.IsCharacterAllowed("HeroB", 4, 2));
    EXPECT_TRUE(db.IsCharacterAllowed("HeroA", 4, 3));
    // Weighted values: weights 1 and 3.
    struct Draw {
        uint32_t random;
        float value;
    };
    for (const Draw& draw : {Draw{0, 0.5f}, Draw{1, 2.5f}, Draw{3, 2.5f}, Draw{4, 0.5f}}) {
        EXPECT_FLOAT_EQ(db.DrawWeightedValue([&] { return draw.random; }, 7), draw.value) << draw.random;
    }
    EXPECT_FLOAT_EQ(db.DrawWeightedValue([] { return 0u; }, 8), 0.0f);
}

// The accessory tables load through the data-table framework from the mox7 archive.
using AccessoryTablesLoadTest = ArchiveTest;

TEST_F(AccessoryTablesLoadTest, IdsMapToIndexesAndBack) {
    using namespace Vantor::Velk;
    using Vantor::Velk::TestSupport::Bytes;
    WriteArchive(
        8,
        {
            {"common/data/AccessoryAbilityTable.xml",
             Bytes(R"(<AccessoryAbilityTable><Row id="1" effect_name="A1" search_effect_type="+3"/>)"
                   R"(<Row id="7" name_msg_id="ACC_カナ[x]{y}①"/>)"
                   R"(<Row id="2000" effect_name="A2000"/></AccessoryAbilityTable>)"),
             false, ""},
            {"common/data/AccessorySpecialTable.xml",
             Bytes(R"(<AccessorySpecialTable><Row id="2001" change_card_id="5"/>)"
                   R"(<Row id="2500" effect_name="S2500"/></AccessorySpecialTable>)"),
             false, ""},
            {"common/data/AccessoryParameterTable.xml",
             Bytes(R"(<AccessoryParameterTable><Row id="4001" hp="10" power="x"/></AccessoryParameterTable>)"), false,
             ""},
            {"common/data/AccessoryWazaTable.xml",
             Bytes(R"(<AccessoryWazaTable><Row id="6000" cost="4" waza_master="M"/></AccessoryWazaTable>)"), false, ""},
            {"common/data/AccessoryUnitSetTable.xml",
             Bytes(R"(<AccessoryUnitSetTable><Row id="1" acc_id1="3001"/><Row id="2" acc_id3="2001"/>)"
                   R"(<Row id="3" acc_id1="2001"/></AccessoryUnitSetTable>)"),
             false, ""},
        });
    ASSERT_EQ(StartManager(), 1);
    AccessoryTables tables;
    EXPECT_EQ(AccessoryTables::GetInstance(), &tables);
    tables.Load();
    tables.BuildIndexRanges();
    // The unit table file is missing and the parameter table holds a bad number: both kinds are empty.
    EXPECT_EQ(tables.GetTable(AccessoryKind::Ability)->Rows().size(), 3u);
    EXPECT_EQ(tables.GetTable(AccessoryKind::Ability)->Rows()[0]->searchEffectType, 3);
    EXPECT_EQ(tables.GetTable(AccessoryKind::Ability)->Rows()[1]->rarity, -1);
    EXPECT_TRUE(tables.GetTable(AccessoryKind::Unit)->Rows().empty());
    EXPECT_TRUE(tables.GetTable(AccessoryKind::Parameter)->Rows().empty());
    EXPECT_EQ(tables.GetTable(AccessoryKind::Parameter)->GetReadResult(), kXmlTableBadData);
    EXPECT_EQ(tables.GetBase(1), 3);
    EXPECT_EQ(tables.GetEnd(4), 6);

    struct Case {
        int32_t id;
        int32_t index;
        int32_t kind;
        int32_t local;
    };
    for (const Case& test : {Case{1, 0, 0, 0}, Case{7, 1, 0, 1}, Case{2000, 2, 0, 2}, Case{2001, 3, 1, 0},
                             Case{2500, 4, 1, 1}, Case{6000, 5, 4, 0}}) {
        const int32_t index = tables.FindIndexById(test.id);
        EXPECT_EQ(index, test.index) << test.id;
        EXPECT_EQ(tables.GetKind(index), test.kind) << test.id;
        EXPECT_EQ(tables.ToLocalIndex(index), test.local) << test.id;
        ASSERT_NE(tables.FindById(index), nullptr) << test.id;
        EXPECT_EQ(tables.FindById(index)->id, test.id);
    }
    for (int32_t id : {0, -1, 6001, 3001, 4001, 8, 2002}) {
        EXPECT_EQ(tables.FindIndexById(id), -1) << id;
    }
    EXPECT_EQ(tables.GetKind(6), kNoAccessoryKind);
    EXPECT_EQ(tables.ToLocalIndex(-1), -1);
    EXPECT_EQ(tables.FindById(-1), nullptr);
    EXPECT_EQ(tables.FindById(6), nullptr);
    EXPECT_EQ(tables.FindIndexByName(1, "S2500"), 4);
    EXPECT_EQ(tables.FindByName(0, "A2000")->id, 2000);
    EXPECT_EQ(tables.FindIndexByName(0, "S2500"), -1);
    EXPECT_EQ(tables.FindIndexByName(5, "A1"), -1);
    EXPECT_EQ(tables.GetTable(AccessoryKind::Waza)->Rows()[0]->wazaMaster, "M");
    // Unit sets: the earlier row wins; an absent member (-1) is no accessory.
    EXPECT_EQ(tables.FindUnitSetByAccessory(2001)->id, 2);
    EXPECT_EQ(tables.FindUnitSetByAccessory(-1), nullptr);
    EXPECT_EQ(tables.FindUnitSetById(3)->accIds[0], 2001);
    EXPECT_EQ(tables.FindUnitSetById(4), nullptr);
    // Ranges are built once.
    tables.BuildIndexRanges();
    EXPECT_EQ(tables.GetBase(1), 3);

    // Search names: message file 26 is not loaded here, so each label stands for its own text.
    MessageTable& messages = MessageTable::GetInstance();
    const int32_t language = messages.language;
    messages.language = 0;
    tables.BuildSearchNames();
    EXPECT_EQ(tables.GetTable(AccessoryKind::Ability)->Rows()[1]->searchName, "ACC_かなy");
    EXPECT_EQ(tables.GetTable(AccessoryKind::Ability)->Rows()[0]->searchName, "");
    messages.language = 1;
    tables.BuildSearchNames();
    EXPECT_EQ(tables.GetTable(AccessoryKind::Ability)->Rows()[1]->searchName, "ACC_カナ[x]{y}");
    messages.language = language;
}

} // namespace
} // namespace Velk::Tools
