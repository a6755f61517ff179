#include "game/data/PlayerCardRecord.h"

#include "game/data/CardDataHolder.h"
#include "game/data/CardDatabase.h"
#include "game/data/PlayerRecordLayout.h"
#include "game/data/PlayerRecordTestSupport.h"
#include "game/data/SaveArcadeData.h"
#include "game/data/SaveDataManager.h"
#include "game/data/SaveFolder.h"
#include "game/resource/KeySettings.h"
#include "platform/os/TempFolder.h"
#include "game/data/TritArray.h"
#include "tools/CardDatabaseWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

namespace Vantor::Velk {
namespace {

using RecordLayout::Load;
using RecordLayout::Store;
using Family = PlayerCardRecord::Family;

void PutBig16(std::vector<uint8_t>& image, size_t at, uint16_t value) {
    image[at] = static_cast<uint8_t>(value >> 8);
    image[at + 1] = static_cast<uint8_t>(value);
}

void PutBig32(std::vector<uint8_t>& image, size_t at, uint32_t value) {
    PutBig16(image, at, static_cast<uint16_t>(value >> 16));
    PutBig16(image, at + 2, static_cast<uint16_t>(value));
}

std::vector<uint8_t> CardImage(uint8_t version) {
    std::vector<uint8_t> image(PlayerCardRecord::kSize, 0);
    image[1] = version;
    return image;
}

// 800 bytes of card data around a card image, with the header's second number.
std::vector<uint8_t> CardData(const std::vector<uint8_t>& card, uint32_t second = 0) {
    std::vector<uint8_t> data(CardDataHolder::kSize, 0);
    std::memcpy(data.data() + 24, &second, 4);
    std::memcpy(data.data() + CardDataHolder::kRecordAt, card.data(), card.size());
    return data;
}

TEST(PlayerCardRecordTest, EachFamilyIsNormalisedOnce) {
    struct Case {
        Family family;
        uint32_t marker;
        size_t word16; // a 16-bit field of the family's list
        size_t word32; // a 32-bit field of the family's list
    };
    const Case cases[] = {{Family::A, 687, 676, 12},
                          {Family::B, 401, 346 + 6 * 6, 397},
                          {Family::C, 571, 361 + 9 * 9, 448 + 10 * 7},
                          {Family::D, 648, 566 + 8 * 8, 228},
                          {Family::E, 698, 536 + 8 * 9, 618}};
    for (const Case& c : cases) {
        std::vector<uint8_t> image = CardImage(0);
        PutBig32(image, 4, 300);
        PutBig16(image, 10, 0x1234);
        PutBig16(image, c.word16, 0xABCD);
        PutBig32(image, c.word32, 0x01020304);
        EXPECT_NE(PlayerCardRecord::Normalize(c.family, image.data()), 0);
        EXPECT_EQ(Load<uint32_t>(image.data(), 4), 300u);
        EXPECT_EQ(Load<uint16_t>(image.data(), 10), 0x1234);
        EXPECT_EQ(Load<uint16_t>(image.data(), c.word16), 0xABCD);
        EXPECT_EQ(Load<uint32_t>(image.data(), c.word32), 0x01020304u);
        EXPECT_EQ(std::memcmp(image.data() + c.marker, "PLXN", 4), 0);
        const std::vector<uint8_t> once = image;
        EXPECT_EQ(PlayerCardRecord::Normalize(c.family, image.data()), 0);
        EXPECT_EQ(image, once);
    }
    EXPECT_EQ(PlayerCardRecord::FamilyOf(6), Family::A);
    EXPECT_EQ(PlayerCardRecord::FamilyOf(7), Family::B);
    EXPECT_EQ(PlayerCardRecord::FamilyOf(17), Family::C);
    EXPECT_EQ(PlayerCardRecord::FamilyOf(26), Family::D);
    EXPECT_EQ(PlayerCardRecord::FamilyOf(27), Family::E);
}

TEST(PlayerCardRecordTest, FieldAreasAreLeastSignificantBitFirst) {
    EXPECT_EQ(PlayerCardRecord::FieldCountD(), 85u);
    EXPECT_EQ(PlayerCardRecord::FieldCountE(), 111u);
    EXPECT_EQ(PlayerCardRecord::FieldPositionD(84), 445u);
    EXPECT_EQ(PlayerCardRecord::FieldPositionE(110), 647u);
    std::vector<uint8_t> image = CardImage(21);
    PlayerCardRecord::WriteFieldD(image.data(), 84, 1);
    EXPECT_EQ(image[12 + 445 / 8], 1 << (445 % 8)) << "field 84 is bit 445 alone";
    PlayerCardRecord::WriteFieldD(image.data(), 0, 0x2D);
    EXPECT_EQ(image[12], 0x2D) << "bit i of the value is bit position + i";
    PlayerCardRecord::WriteFieldD(image.data(), 1, 1);
    EXPECT_EQ(image[12], 0x6D);
    EXPECT_EQ(PlayerCardRecord::ReadFieldD(image.data(), 0), 0x2Du);
    PlayerCardRecord::WriteFieldE(image.data(), 80, 0xCAFEBABE);
    EXPECT_EQ(PlayerCardRecord::ReadFieldE(image.data(), 80), 0xCAFEBABEu);
}

// Field widths worked out from the positions (the last field runs to the table's bit count).
uint32_t FieldWidth(bool familyD, size_t n) {
    const uint32_t count = familyD ? PlayerCardRecord::FieldCountD() : PlayerCardRecord::FieldCountE();
    const auto position = familyD ? &PlayerCardRecord::FieldPositionD : &PlayerCardRecord::FieldPositionE;
    const uint32_t end = n + 1 < count ? position(n + 1) : (familyD ? 446u : 648u);
    return end - position(n);
}

uint32_t ReadField(bool familyD, const std::vector<uint8_t>& image, size_t n) {
    return familyD ? PlayerCardRecord::ReadFieldD(image.data(), n) : PlayerCardRecord::ReadFieldE(image.data(), n);
}

// The fields of a family that hold a non-zero value.
std::vector<size_t> SetFields(bool familyD, const std::vector<uint8_t>& image) {
    std::vector<size_t> set;
    const uint32_t count = familyD ? PlayerCardRecord::FieldCountD() : PlayerCardRecord::FieldCountE();
    for (size_t n = 0; n < count; ++n) {
        if (ReadField(familyD, image, n) != 0) {
            set.push_back(n);
        }
    }
    return set;
}

TEST(PlayerCardRecordTest, GroupedFlagsMapTheirIndicesToTheirFields) {
    using Getter = bool (*)(const uint8_t*, int32_t);
    using Setter = void (*)(uint8_t*, int32_t, uint32_t);
    struct Group {
        const char* name;
        bool familyD;
        Getter get;
        Setter set; // null for the read-only groups
        std::vector<size_t> fields;
    };
    const Group groups[] = {
        {"D flag group 1", true, &PlayerCardRecord::GetFlagGroup1D, nullptr, {16, 17, 18, 19}},
        {"D flag group 2", true, &PlayerCardRecord::GetFlagGroup2D, nullptr, {20, 78, 79, 80}},
        {"D bonus flags", true, &PlayerCardRecord::GetBonusFlagD, &PlayerCardRecord::SetBonusFlagD,
         {45, 46, 47, 48, 49, 63, 64, 65, 66}},
        {"E flag group 1", false, &PlayerCardRecord::GetFlagGroup1E, &PlayerCardRecord::SetFlagGroup1E,
         {16, 17, 18, 19}},
        {"E flag group 2", false, &PlayerCardRecord::GetFlagGroup2E, &PlayerCardRecord::SetFlagGroup2E,
         {20, 77, 78, 79, 110}},
    };
    for (const Group& group : groups) {
        SCOPED_TRACE(group.name);
        const int32_t size = static_cast<int32_t>(group.fields.size());
        for (int32_t index = 0; index < size; ++index) {
            SCOPED_TRACE(index);
            const size_t field = group.fields[static_cast<size_t>(index)];
            std::vector<uint8_t> image = CardImage(group.familyD ? 21 : 27);
            if (group.familyD) {
                PlayerCardRecord::WriteFieldD(image.data(), field, 1);
            } else {
                PlayerCardRecord::WriteFieldE(image.data(), field, 1);
            }
            for (int32_t other = 0; other < size; ++other) {
                EXPECT_EQ(group.get(image.data(), other), other == index) << "index " << other;
            }
            if (group.set == nullptr) {
                continue;
            }
            std::vector<uint8_t> written = CardImage(group.familyD ? 21 : 27);
            group.set(written.data(), index, 1);
            EXPECT_EQ(written, image) << "the write sets its own field alone";
            group.set(written.data(), index, 0);
            EXPECT_TRUE(SetFields(group.familyD, written).empty());
        }

        // Indices outside the group read false even with every bit set, and write nothing.
        std::vector<uint8_t> full = CardImage(group.familyD ? 21 : 27);
        std::fill(full.begin() + 12, full.begin() + 96, 0xFF);
        std::vector<uint8_t> empty = CardImage(group.familyD ? 21 : 27);
        for (const int32_t index : {-1, size, 100}) {
            EXPECT_FALSE(group.get(full.data(), index)) << "index " << index;
            if (group.set != nullptr) {
                group.set(empty.data(), index, 1);
                group.set(full.data(), index, 0);
            }
        }
        EXPECT_EQ(empty, CardImage(group.familyD ? 21 : 27));
        EXPECT_TRUE(std::all_of(full.begin() + 12, full.begin() + 96, [](uint8_t b) { return b == 0xFF; }));
    }
}

TEST(PlayerCardRecordTest, StagesOfFamiliesDAndE) {
    struct ReadCase {
        bool f25, f26, f103;
        int32_t stageD, stageE;
    };
    const ReadCase reads[] = {
        {false, false, false, 0, 0}, {true, false, false, 1, 1}, {false, true, false, 2, 2},
        {true, true, false, 2, 2},   {false, false, true, 0, 3}, {true, true, true, 2, 3},
    };
    for (const ReadCase& c : reads) {
        SCOPED_TRACE(testing::Message() << c.f25 << c.f26 << c.f103);
        std::vector<uint8_t> d = CardImage(21);
        PlayerCardRecord::WriteFieldD(d.data(), 25, c.f25);
        PlayerCardRecord::WriteFieldD(d.data(), 26, c.f26);
        EXPECT_EQ(PlayerCardRecord::GetStageD(d.data()), c.stageD);
        std::vector<uint8_t> e = CardImage(27);
        PlayerCardRecord::WriteFieldE(e.data(), 25, c.f25);
        PlayerCardRecord::WriteFieldE(e.data(), 26, c.f26);
        PlayerCardRecord::WriteFieldE(e.data(), 103, c.f103);
        EXPECT_EQ(PlayerCardRecord::GetStageE(e.data()), c.stageE);
    }

    // A write first clears all three fields, then sets those the stage reaches.
    struct WriteCase {
        int32_t stage;
        uint32_t f25, f26, f103;
        int32_t readBack;
    };
    const WriteCase writes[] = {{-1, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {1, 1, 0, 0, 1},
                                {2, 1, 1, 0, 2},  {3, 1, 1, 1, 3}, {7, 1, 1, 1, 3}};
    for (const WriteCase& c : writes) {
        SCOPED_TRACE(c.stage);
        std::vector<uint8_t> e = CardImage(27);
        for (const size_t n : {25, 26, 103}) {
            PlayerCardRecord::WriteFieldE(e.data(), n, 1);
        }
        PlayerCardRecord::SetStageE(e.data(), c.stage);
        EXPECT_EQ(PlayerCardRecord::ReadFieldE(e.data(), 25), c.f25);
        EXPECT_EQ(PlayerCardRecord::ReadFieldE(e.data(), 26), c.f26);
        EXPECT_EQ(PlayerCardRecord::ReadFieldE(e.data(), 103), c.f103);
        EXPECT_EQ(PlayerCardRecord::GetStageE(e.data()), c.readBack);
    }
}

TEST(PlayerCardRecordTest, Field40BitsAreSetAndClearedWithinTheField) {
    struct Case {
        uint32_t before;
        uint32_t mask;
        bool flag;
        uint32_t after;
    };
    const Case cases[] = {
        {0b1010, 0b0101, true, 0b1111}, {0b1010, 0b0011, false, 0b1000}, {0b0000, 0b1000, true, 0b1000},
        {0b1111, 0b1111, false, 0b0000}, {0b0110, 0, true, 0b0110},       {0b0110, 0xFFFFFFF0u, true, 0b0110},
        {0b0110, 0xFFFFFFF0u, false, 0b0110},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.before << " mask " << c.mask << " flag " << c.flag);
        std::vector<uint8_t> image = CardImage(21);
        std::fill(image.begin() + 12, image.begin() + 96, 0xFF);
        PlayerCardRecord::WriteFieldD(image.data(), 40, c.before);
        const std::vector<uint8_t> start = image;
        PlayerCardRecord::SetField40BitD(image.data(), c.mask, c.flag);
        EXPECT_EQ(PlayerCardRecord::ReadFieldD(image.data(), 40), c.after);
        PlayerCardRecord::WriteFieldD(image.data(), 40, c.before);
        EXPECT_EQ(image, start) << "no bit outside field 40 changed";
    }
}

TEST(PlayerCardRecordTest, Step24ClearZeroesItsNineFieldsOnly) {
    std::vector<uint8_t> image = CardImage(24);
    std::fill(image.begin() + 12, image.end(), 0xFF);
    image[1] = 24;
    const std::vector<uint8_t> start = image;
    PlayerCardRecord::ClearStep24FieldsD(image.data());
    const std::vector<size_t> cleared = {72, 73, 74, 75, 76, 77, 81, 82, 83};
    for (size_t n = 0; n < PlayerCardRecord::FieldCountD(); ++n) {
        const bool isCleared = std::find(cleared.begin(), cleared.end(), n) != cleared.end();
        const uint32_t width = FieldWidth(true, n);
        const uint32_t full = width == 32 ? 0xFFFFFFFFu : (1u << width) - 1;
        EXPECT_EQ(PlayerCardRecord::ReadFieldD(image.data(), n), isCleared ? 0u : full) << "field " << n;
    }
    EXPECT_TRUE(std::equal(image.begin() + 96, image.end(), start.begin() + 96)) << "nothing past the field area";
    EXPECT_TRUE(std::equal(image.begin(), image.begin() + 12, start.begin()));
    const uint32_t lastBit = 446; // bits past the table stay as they were
    for (uint32_t bit = lastBit; bit < 672; ++bit) {
        ASSERT_NE(image[12 + bit / 8] >> (bit % 8) & 1, 0) << "bit " << bit;
    }
}

TEST(PlayerCardRecordTest, RankWriteKeepsTheValueWithinTheLimit) {
    struct Case {
        int32_t value;
        uint32_t rankClass;
        uint32_t stored;
    };
    const Case cases[] = {
        {-5, 0, 0},  {0, 0, 0},   {7, 0, 7},   {10, 0, 10}, {11, 0, 10},          {31, 4, 10},
        {9, 8, 9},   {12, 8, 10}, {-1, 8, 0},  {12, 9, 10}, {INT32_MAX, 31, 10}, {INT32_MIN, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " class " << c.rankClass);
        std::vector<uint8_t> image = CardImage(35);
        PlayerCardRecord::WriteFieldE(image.data(), 48, 1);
        PlayerCardRecord::WriteFieldE(image.data(), 50, c.rankClass);
        PlayerCardRecord::WriteFieldE(image.data(), 49, 31);
        PlayerCardRecord::SetRankE(image.data(), c.value);
        EXPECT_EQ(PlayerCardRecord::ReadFieldE(image.data(), 49), c.stored);
        EXPECT_EQ(PlayerCardRecord::ReadFieldE(image.data(), 50), c.rankClass);
        EXPECT_EQ(PlayerCardRecord::ReadFieldE(image.data(), 48), 1u);
    }
}

TEST(PlayerCardRecordTest, LayoutConversionCases) {
    // A to B: three-byte entries become b * 25 + c / 4 (b * 25 alone when a is 4), kept to 8 bits.
    std::vector<uint8_t> a = CardImage(6);
    const uint8_t entries[3][3] = {{1, 3, 10}, {4, 3, 10}, {0, 11, 0}};
    std::memcpy(a.data() + 32, entries, sizeof(entries));
    std::vector<uint8_t> b(PlayerCardRecord::kSize);
    PlayerCardRecord::ConvertAToB(b.data(), a.data());
    EXPECT_EQ(b[40], 77);
    EXPECT_EQ(b[41], 75);
    EXPECT_EQ(b[42], 19);
    EXPECT_EQ(std::memcmp(b.data() + 401, "PLXN", 4), 0);
    EXPECT_EQ(Load<uint32_t>(b.data(), 4), 0u) << "no swap of the converted image";

    // C to D: dates and ranks.
    struct DateCase {
        uint16_t yearBits;
        uint32_t field41;
    };
    for (const DateCase& c : {DateCase{11, 0}, DateCase{19, 7}, DateCase{12, 0}}) {
        std::vector<uint8_t> image = CardImage(20);
        PutBig16(image, 353, static_cast<uint16_t>(c.yearBits | 5u << 7 | 21u << 11));
        PlayerCardRecord::Normalize(Family::C, image.data());
        std::vector<uint8_t> d(PlayerCardRecord::kSize);
        PlayerCardRecord::ConvertCToD(d.data(), image.data());
        EXPECT_EQ(PlayerCardRecord::ReadFieldD(d.data(), 41), c.field41) << c.yearBits;
        EXPECT_EQ(PlayerCardRecord::ReadFieldD(d.data(), 42), 5u);
        EXPECT_EQ(PlayerCardRecord::ReadFieldD(d.data(), 43), 21u);
    }
    struct RankCase {
        uint8_t rankClass;
        uint8_t value;
        uint32_t rank;
    };
    for (const RankCase& c : {RankCase{0, 12, 9}, RankCase{0, 15, 10}, RankCase{1, 9, 9}, RankCase{1, 10, 10}, RankCase{6, 0, 10}}) {
        std::vector<uint8_t> image = CardImage(20);
        image[545] = c.value;
        image[546] = c.rankClass;
        std::vector<uint8_t> d(PlayerCardRecord::kSize);
        PlayerCardRecord::ConvertCToD(d.data(), image.data());
        EXPECT_EQ(PlayerCardRecord::ReadFieldD(d.data(), 50), c.rank) << int(c.rankClass) << " " << int(c.value);
    }

    // D to E: caps, and the clear states are not carried.
    std::vector<uint8_t> d = CardImage(26);
    PlayerCardRecord::WriteMarker(Family::D, d.data());
    PlayerCardRecord::WriteFieldD(d.data(), 75, 1048575); // the field's largest value
    PlayerCardRecord::WriteFieldD(d.data(), 35, 1000);
    PlayerCardRecord::WriteFieldD(d.data(), 70, 0x4FFFF);
    TritArray::Set(d.data() + 96, 3, 2);
    std::vector<uint8_t> e(PlayerCardRecord::kSize);
    PlayerCardRecord::ConvertDToE(e.data(), d.data());
    EXPECT_EQ(PlayerCardRecord::ReadFieldE(e.data(), 74), 999999u);
    EXPECT_EQ(PlayerCardRecord::ReadFieldE(e.data(), 34), 800u);
    EXPECT_EQ(PlayerCardRecord::ReadFieldE(e.data(), 69), 0xFFFFu) << "read as 16 bits";
    for (uint32_t n = 0; n < 750; ++n) {
        ASSERT_EQ(PlayerCardRecord::GetClearStateE(e.data(), n), 0) << n;
    }
}

TEST(PlayerCardRecordTest, SingleSteps) {
    std::vector<uint8_t> c = CardImage(16);
    PlayerCardRecord::WriteMarker(Family::B, c.data());
    const struct {
        const char* id;
        uint32_t number;
    } ids[] = {{"00123", 123}, {"12a4", 0}, {"", 0}};
    for (const auto& id : ids) {
        std::vector<uint8_t> image = c;
        PlayerCardRecord::Step(image.data(), id.id);
        EXPECT_EQ(image[1], 17);
        EXPECT_EQ(Load<uint32_t>(image.data(), 4), id.number) << id.id;
    }
    c[9] = 1; // byte 9 set: the number stays
    PutBig32(c, 4, 0);
    PlayerCardRecord::Step(c.data(), "55");
    EXPECT_EQ(Load<uint32_t>(c.data(), 4), 0u);

    for (const uint32_t stored : {1000u, 500u}) {
        std::vector<uint8_t> d = CardImage(22);
        PlayerCardRecord::WriteFieldD(d.data(), 35, stored);
        Store<uint32_t>(d.data(), 228, 9);
        PlayerCardRecord::Step(d.data(), "");
        EXPECT_EQ(PlayerCardRecord::ReadFieldD(d.data(), 35), stored == 1000 ? 800u : 500u);
        EXPECT_EQ(Load<uint32_t>(d.data(), 228), 0u);
    }

    std::vector<uint8_t> late = CardImage(32);
    TritArray::Set(late.data() + 96, 585, 2);
    TritArray::Set(late.data() + 96, 584, 1);
    PlayerCardRecord::WriteFieldE(late.data(), 43, 9);
    late[375] = 4;
    PlayerCardRecord::Step(late.data(), "");
    EXPECT_EQ(PlayerCardRecord::GetClearStateE(late.data(), 585), 0);
    EXPECT_EQ(PlayerCardRecord::GetClearStateE(late.data(), 584), 1);
    EXPECT_EQ(PlayerCardRecord::ReadFieldE(late.data(), 43), 0u);
    EXPECT_EQ(Load<uint32_t>(late.data(), 618), 200u);
    EXPECT_EQ(late[375], 0);

    std::vector<uint8_t> plain = CardImage(33);
    plain[300] = 5;
    const std::vector<uint8_t> before = plain;
    PlayerCardRecord::Step(plain.data(), "");
    plain[1] = before[1];
    EXPECT_EQ(plain, before) << "step 33 changes only the version";
}

class PlayerCardMigrationTest : public PlayerRecordTest {
protected:
    void SetUp() override {
        PlayerRecordTest::SetUp();
        ::Velk::Tools::CardDatabaseWriter writer;
        int32_t gains[3][8] = {};
        for (int32_t row = 0; row < 3; ++row) {
            gains[0][1] = 10 * row;
            gains[1][1] = 20 * row;
            gains[2][1] = 1;
            writer.AddLevelGains(gains);
        }
        ASSERT_TRUE(CardDatabase::OpenImage(writer.Build()));
    }
    void TearDown() override {
        CardDatabase::Shutdown();
        PlayerRecordTest::TearDown();
    }

    // Loads and migrates a card image; the holder's record afterwards.
    std::vector<uint8_t> Migrate(const std::vector<uint8_t>& card) {
        CardDataHolder holder;
        holder.Load(CardData(card).data(), CardDataHolder::kSize);
        EXPECT_TRUE(PlayerCardRecord::Migrate(holder));
        EXPECT_TRUE(holder.IsMigrated());
        return std::vector<uint8_t>(holder.Record(), holder.Record() + PlayerCardRecord::kSize);
    }
};

TEST_F(PlayerCardMigrationTest, ImagesOfEveryFamilyReachVersion35) {
    // Version 0: level 3, race 1; the stat sums gain rows 2 and 1 (row 3 is past the table).
    std::vector<uint8_t> v0 = CardImage(0);
    PutBig32(v0, 4, 300);
    PutBig16(v0, 28, 3);
    v0[22] = 1;
    PutBig16(v0, 674, 100);
    PutBig16(v0, 676, 200);
    PutBig16(v0, 678, 300);
    v0[680] = 9;
    const uint8_t entry[3] = {1, 3, 10};
    std::memcpy(v0.data() + 32, entry, 3);
    std::vector<uint8_t> e = Migrate(v0);
    EXPECT_EQ(e[1], 35);
    EXPECT_EQ(std::memcmp(e.data() + 698, "PLXN", 4), 0);
    EXPECT_EQ(Load<uint32_t>(e.data(), 4), 300u);
    EXPECT_EQ(PlayerCardRecord::ReadFieldE(e.data(), 21), 100u + 20 + 10);
    EXPECT_EQ(PlayerCardRecord::ReadFieldE(e.data(), 22), 200u + 40 + 20);
    EXPECT_EQ(PlayerCardRecord::ReadFieldE(e.data(), 23), 300u + 2);
    EXPECT_EQ(PlayerCardRecord::ReadFieldE(e.data(), 12), 3u) << "the level";
    EXPECT_EQ(e[282], 77) << "the first converted entry";
    EXPECT_EQ(e[613], 0) << "32-bit 680 was cleared";
    EXPECT_EQ(Load<uint32_t>(e.data(), 618), 200u);

    // Version 0 with level 0: no increments.
    std::vector<uint8_t> flat = CardImage(0);
    PutBig16(flat, 674, 100);
    EXPECT_EQ(PlayerCardRecord::ReadFieldE(Migrate(flat).data(), 21), 100u);

    // Version 6: the A to B conversion alone carries the level.
    std::vector<uint8_t> v6 = CardImage(6);
    PutBig16(v6, 28, 42);
    EXPECT_EQ(PlayerCardRecord::ReadFieldE(Migrate(v6).data(), 12), 42u);

    // Version 16: the card number comes from the id text.
    std::vector<uint8_t> v16 = CardImage(16);
    PutBig32(v16, 4, 0x00010203);
    EXPECT_EQ(Load<uint32_t>(Migrate(v16).data(), 4), 0x00010203u);

    // Version 20: the C to D date.
    std::vector<uint8_t> v20 = CardImage(20);
    PutBig16(v20, 353, 19 | 3u << 7 | 9u << 11);
    const std::vector<uint8_t> e20 = Migrate(v20);
    EXPECT_EQ(PlayerCardRecord::ReadFieldE(e20.data(), 40), 7u);
    EXPECT_EQ(PlayerCardRecord::ReadFieldE(e20.data(), 41), 3u);
    EXPECT_EQ(PlayerCardRecord::ReadFieldE(e20.data(), 42), 9u);

    // Version 26: the name codes of the field area survive D to E.
    std::vector<uint8_t> v26 = CardImage(26);
    PlayerCardRecord::WriteMarker(Family::D, v26.data());
    PlayerCardRecord::WriteFieldD(v26.data(), 2, 45);
    PlayerCardRecord::WriteFieldD(v26.data(), 26, 1);
    const std::vector<uint8_t> e26 = Migrate(v26);
    EXPECT_EQ(PlayerCardRecord::ReadFieldE(e26.data(), 2), 45u);
    EXPECT_EQ(PlayerCardRecord::GetStageE(e26.data()), 2);

    // Version 35: only normalised.
    std::vector<uint8_t> v35 = CardImage(35);
    PutBig32(v35, 4, 77);
    v35[300] = 3;
    const std::vector<uint8_t> e35 = Migrate(v35);
    EXPECT_EQ(Load<uint32_t>(e35.data(), 4), 77u);
    EXPECT_EQ(e35[300], 3);
    EXPECT_EQ(e35[1], 35);
}

TEST(CardDataHolderTest, LoadsIdTextsAndRefusesShortData) {
    std::vector<uint8_t> card = CardImage(35);
    PutBig32(card, 4, 300);
    CardDataHolder holder;
    holder.Load(CardData(card, 77).data(), CardDataHolder::kSize);
    EXPECT_TRUE(holder.IsLoaded());
    EXPECT_EQ(holder.IdText(), "300");
    EXPECT_EQ(holder.SecondIdText(), "77");
    PutBig32(card, 4, 0);
    holder.Load(CardData(card, 77).data(), CardDataHolder::kSize);
    EXPECT_EQ(holder.IdText(), "77") << "the header's number";

    holder.Load(CardData(card, 77).data(), 799);
    EXPECT_FALSE(holder.IsLoaded());
    EXPECT_EQ(holder.IdText(), "");
    EXPECT_FALSE(PlayerCardRecord::Migrate(holder));
}

TEST_F(PlayerRecordTest, MigrationAndBlankCardRules) {
    CardDataHolder holder;
    EXPECT_TRUE(PlayerCardRecord::IsBlank(holder)) << "nothing loaded";
    EXPECT_FALSE(PlayerCardRecord::Migrate(holder));

    std::vector<uint8_t> card = CardImage(35);
    PlayerCardRecord::WriteMarker(Family::E, card.data()); // fields written in host order
    PutBig32(card, 4, 300);
    PlayerCardRecord::WriteFieldE(card.data(), 2, 5);
    card[8] = 1;
    holder.Load(CardData(card).data(), CardDataHolder::kSize);
    EXPECT_FALSE(PlayerCardRecord::Migrate(holder)) << "card byte 8 is not 0";
    EXPECT_FALSE(PlayerCardRecord::IsBlank(holder)) << "not migrated";

    card[8] = 0;
    holder.Load(CardData(card).data(), CardDataHolder::kSize);
    ASSERT_TRUE(PlayerCardRecord::Migrate(holder));
    EXPECT_FALSE(PlayerCardRecord::IsBlank(holder));
    ASSERT_TRUE(PlayerCardRecord::Migrate(holder)) << "a second migration finds version 35";

    PlayerCardRecord::WriteFieldE(card.data(), 2, 0);
    holder.Load(CardData(card).data(), CardDataHolder::kSize);
    ASSERT_TRUE(PlayerCardRecord::Migrate(holder));
    EXPECT_TRUE(PlayerCardRecord::IsBlank(holder)) << "first name code 0";

    PlayerCardRecord::WriteFieldE(card.data(), 2, 5);
    PutBig32(card, 4, 0);
    holder.Load(CardData(card).data(), CardDataHolder::kSize);
    ASSERT_TRUE(PlayerCardRecord::Migrate(holder));
    EXPECT_TRUE(PlayerCardRecord::IsBlank(holder)) << "id text \"0\"";
}

TEST_F(PlayerRecordTest, ConversionToTheVersion1Image) {
    SetCurrentSlot(2);
    std::vector<uint8_t> card = CardImage(35);
    Store<uint32_t>(card.data(), 4, 300);
    const struct {
        size_t field;
        uint32_t value;
    } fields[] = {{7, 2}, {8, 5}, {12, 40}, {26, 1}, {2, 11}, {6, 83}, {0, 33}, {14, 44}, {70, 70}, {69, 1234},
                  {28, 0x55}, {9, 200}, {13, 9999}, {17, 1}, {78, 1}, {110, 1}, {21, 777}, {104, 88}};
    for (const auto& f : fields) {
        PlayerCardRecord::WriteFieldE(card.data(), f.field, f.value);
    }
    card[631] = 150;
    card[613] = 255;
    card[282] = 7;
    card[531] = 9;
    for (uint32_t k = 0; k < 9; ++k) {
        uint8_t* pair = card.data() + 534 + 8 * k;
        Store<uint16_t>(pair, 0, static_cast<uint16_t>(100 + k));
        Store<uint16_t>(pair, 2, static_cast<uint16_t>(200 + k));
        pair[4] = 1;
        pair[5] = 2;
        pair[6] = 3;
    }

    std::vector<uint8_t> image(PlayerRecord::kV1ImageSize, 0xEE);
    PlayerCardRecord::ConvertToArcadeData(image.data(), card.data());
    const uint8_t* license = image.data();
    const uint8_t* progress = image.data() + 304;
    EXPECT_EQ(PlayerRecord::GetVersion(license), 1);
    EXPECT_EQ(PlayerRecord::GetVersion(progress), 1);
    EXPECT_EQ(Load<uint32_t>(license, 8), 300u);
    const uint32_t word = 2 | 5u << 2 | 40u << 6 | 2u << 13;
    EXPECT_EQ(Load<uint32_t>(license, 12), word) << "slot 0";
    EXPECT_EQ(Load<uint32_t>(license, 12 + 16), word) << "the current slot 2";
    EXPECT_EQ(Load<uint32_t>(license, 12 + 8), 0u);
    const RecordBlock l{LicenseFieldsV1(), image.data() + 268, 32};
    EXPECT_EQ(l.Get(0), 11u);
    EXPECT_EQ(l.Get(4), 83u);
    EXPECT_EQ(l.Get(5), 33u);
    EXPECT_EQ(l.Get(9), 1u);
    EXPECT_EQ(l.Get(10), 44u) << "the larger of fields 14 and 12";
    EXPECT_EQ(l.Get(27), 1u);
    EXPECT_EQ(l.Get(28), 1234u);
    EXPECT_EQ(l.Get(26), 99u) << "150 capped";
    for (uint32_t i = 0; i < 18; ++i) {
        const uint32_t packed = Load<uint32_t>(license, 72 + 8 * i);
        EXPECT_EQ(packed & 1, i % 2 == 0 ? 1u : 0u) << i;
        EXPECT_EQ(packed >> 2, 1u | 2u << 10 | 3u << 20) << i;
        EXPECT_EQ(Load<uint16_t>(license, 72 + 8 * i + 4), i % 2 == 0 ? 100 + i / 2 : 200 + i / 2) << i;
    }
    const RecordBlock p{ProgressFieldsV1(), image.data() + 304 + 593, 432};
    EXPECT_EQ(p.Get(0), 0x55u);
    EXPECT_EQ(p.Get(1), 200u);
    EXPECT_EQ(p.Get(4), 9999u);
    EXPECT_EQ(p.Get(8), 1u) << "card field 17";
    EXPECT_EQ(p.Get(12), 0u) << "card field 77 is clear";
    EXPECT_EQ(p.Get(11), 0u);
    EXPECT_EQ(p.Get(13), 1u);
    EXPECT_EQ(p.Get(15), 1u) << "card field 110";
    EXPECT_EQ(p.Get(17), 777u);
    EXPECT_EQ(p.Get(22), 88u);
    EXPECT_EQ(p.Get(33), 7u);
    EXPECT_EQ(p.Get(282), 9u);
    EXPECT_EQ(p.Get(283), 0u);
    EXPECT_EQ(p.Get(396), 63u) << "card field 70 capped";
    EXPECT_EQ(progress[592], 250);

    // Only the id-2 entries when every id 1 is zero.
    for (uint32_t k = 0; k < 9; ++k) {
        Store<uint16_t>(card.data() + 534 + 8 * k, 0, 0);
    }
    PlayerCardRecord::ConvertToArcadeData(image.data(), card.data());
    for (uint32_t i = 0; i < 18; ++i) {
        const uint32_t packed = Load<uint32_t>(license, 72 + 8 * i);
        EXPECT_EQ(packed & 1, 0u) << i;
        EXPECT_EQ(Load<uint16_t>(license, 72 + 8 * i + 4), i < 9 ? 200 + i : 0) << i;
    }
}

TEST(PlayerRecordEndToEnd, ACardBecomesTheSavedArcadeRecords) {
    ASSERT_NE(KeySettings::Installed(), nullptr);
    Vantor::Profile profile;
    Vantor::Profile* holder = &profile;
    DeclareHardwareSettings(profile);
    SetHardwareSettingsProfile(&holder);
    profile.Get("$HW/GAME_SERIES")->SetInteger(1000);
    Platform::Os::TestSupport::TempFolder folder{"velk-record"};
    SaveFolder::Set(folder.Path().string());

    std::vector<uint8_t> card = CardImage(0);
    PutBig32(card, 4, 4242);
    PutBig16(card, 28, 12); // level
    card[22] = 2;           // race
    std::vector<uint8_t> saved(PlayerRecord::kImageSize);
    {
        SaveDataManager manager;
        SavePlayData::GetInstance()->Image().Set<uint8_t>(SavePlayData::kSlotCount, 4);
        CardDataHolder cardData;
        cardData.Load(CardData(card).data(), CardDataHolder::kSize);
        ASSERT_TRUE(PlayerCardRecord::Migrate(cardData));
        PlayerCardRecord::WriteFieldE(cardData.Record(), 2, 20); // a registered name
        ASSERT_FALSE(PlayerCardRecord::IsBlank(cardData));
        std::vector<uint8_t> v1(PlayerRecord::kV1ImageSize);
        PlayerCardRecord::ConvertToArcadeData(v1.data(), cardData.Record());
        uint8_t* image = SaveArcadeData::GetInstance()->Image().Data();
        ASSERT_TRUE(PlayerRecord::UpgradeLicenseRecord(v1.data(), PlayerRecord::kV1LicenseSize, image + PlayerRecord::kImageLicenseAt));
        ASSERT_TRUE(PlayerRecord::UpgradeProgressRecord(v1.data() + PlayerRecord::kV1LicenseSize, PlayerRecord::kV1ProgressSize,
                                                        image + PlayerRecord::kImageProgressAt));
        std::memcpy(saved.data(), image, saved.size());
        manager.RequestSave(SaveArcadeData::kBit);
        while (manager.IsBusy()) {
            manager.Update();
            std::this_thread::yield();
        }
        ASSERT_EQ(manager.GetLastError(), SaveDataManager::kNoError);
    }

    SaveDataManager fresh;
    SaveBlock* block = fresh.FindBlock(SaveArcadeData::kBit);
    std::vector<uint8_t> bytes(PlayerRecord::kImageSize);
    uint32_t copied = 0;
    ASSERT_EQ(fresh.ReadBlockFile(fresh.MakeFilePath(SaveArcadeData::kName), bytes.data(), PlayerRecord::kImageSize, &copied), 0);
    block->Deserialize(bytes.data(), copied);
    const uint8_t* image = SaveArcadeData::GetInstance()->Image().Data();
    EXPECT_EQ(std::memcmp(image, saved.data(), saved.size()), 0);
    const uint8_t* license = image + PlayerRecord::kImageLicenseAt;
    const uint8_t* progress = image + PlayerRecord::kImageProgressAt;
    EXPECT_EQ(PlayerRecord::GetVersion(license), 10);
    EXPECT_EQ(PlayerRecord::GetVersion(progress), 10);
    EXPECT_FALSE(PlayerRecord::IsRecordTooNew(license));
    EXPECT_FALSE(PlayerRecord::IsRecordTooNew(progress));
    EXPECT_TRUE(PlayerRecord::CheckLicenseValues(license));
    EXPECT_TRUE(PlayerRecord::CheckProgressValues(progress));
    EXPECT_EQ(Load<uint32_t>(license, 12), 4242u) << "the card number";
    EXPECT_EQ(PlayerRecord::GetSlotLevel(license, 0), 12);
    EXPECT_EQ(PlayerRecord::GetSlotWord(license, 0) >> 2 & 0xF, 2u);
    EXPECT_EQ(PlayerRecord::ReadLicenseField(license, 1), 20);

    SaveFolder::Set("");
    SetHardwareSettingsProfile(nullptr);
}

} // namespace
} // namespace Vantor::Velk
