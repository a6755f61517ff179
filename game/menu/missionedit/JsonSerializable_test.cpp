#include "game/menu/missionedit/CreationMissionInfo.h"
#include "game/menu/missionedit/JsonSerializable.h"

#include "engine/core/LogTestSupport.h"

#include <gtest/gtest.h>

#include <rapidjson/document.h>

namespace Vantor::Velk {
namespace {

class JsonSerializableTestRecord : public JsonSerializable {
public:
    void Clear() override {}
    void ReadJson(const rapidjson::Value&) override {}
};

rapidjson::Document JsonSerializableTestParse(const char* text) {
    rapidjson::Document document;
    document.Parse(text);
    EXPECT_FALSE(document.HasParseError()) << text;
    return document;
}

TEST(JsonSerializable, ConversionsByType) {
    const JsonSerializableTestRecord record;
    const struct {
        const char* json;
        bool asBool;
        int32_t asInt;
        float asFloat;
        const char* asString;
    } cases[] = {
        {"null", false, 0, 0.0f, ""},
        {"false", false, 0, 0.0f, ""},
        {"true", true, 0, 0.0f, ""},
        {"{}", false, 0, 0.0f, ""},
        {"[1]", false, 0, 0.0f, ""},
        {"\"true\"", true, 0, 0.0f, "true"},
        {"\"TRUE\"", false, 0, 0.0f, "TRUE"},
        {"\"1\"", false, 1, 1.0f, "1"},
        {"\"12abc\"", false, 12, 12.0f, "12abc"},
        {"\"  -7\"", false, -7, -7.0f, "  -7"},
        {"\"0x10\"", false, 0, 16.0f, "0x10"},  // strtof reads hexadecimal floats
        {"\"4.5\"", false, 4, 4.5f, "4.5"},
        {"\"3e2\"", false, 3, 300.0f, "3e2"},
        {"\"abc\"", false, 0, 0.0f, "abc"},
        {"\"\"", false, 0, 0.0f, ""},
        {"\"99999999999\"", false, 0, 99999999999.0f, "99999999999"},
        {"\"1e99\"", false, 1, 0.0f, "1e99"},
        {"\"a\\u0000b\"", false, 0, 0.0f, "a"},
        {"42", true, 42, 42.0f, "42"},
        {"0", false, 0, 0.0f, "0"},
        {"3", true, 3, 3.0f, "3"},
        {"4.7", true, 4, 4.0f, "4"},
        {"-4.7", true, -4, -4.0f, "-4"},
        {"3e9", false, 0, 0.0f, "0"},
        {"-3e9", false, 0, 0.0f, "0"},
        {"2147483647", true, 2147483647, 2147483647.0f, "2147483647"},
        {"4294967296", false, 0, 0.0f, "0"},
    };
    for (const auto& c : cases) {
        const rapidjson::Document value = JsonSerializableTestParse(c.json);
        EXPECT_EQ(record.ToBool(value), c.asBool) << c.json;
        EXPECT_EQ(record.ToInt(value), c.asInt) << c.json;
        EXPECT_FLOAT_EQ(record.ToFloat(value), c.asFloat) << c.json;
        EXPECT_EQ(record.ToString(value), c.asString) << c.json;
    }
    // Every value read as 0 in place of an error is logged.
    EXPECT_TRUE(Vantor::Testing::LogHas("json", "number 3e+09 is outside the int range; read as 0"));
    EXPECT_TRUE(Vantor::Testing::LogHas("json", "text \"abc\" holds no number; read as 0"));
    EXPECT_TRUE(Vantor::Testing::LogHas("json", "number in \"99999999999\" is out of range; read as 0"));
}

TEST(JsonSerializable, GetTakesMembersOrPositions) {
    const JsonSerializableTestRecord record;
    const rapidjson::Document text = JsonSerializableTestParse(R"({"good_count": "12"})");
    const rapidjson::Document number = JsonSerializableTestParse(R"({"good_count": 12, "level": "4.5", "f": 4})");
    const rapidjson::Document empty = JsonSerializableTestParse("{}");
    const rapidjson::Document array = JsonSerializableTestParse("[5, 7, 9]");
    const rapidjson::Document scalar = JsonSerializableTestParse("17");
    EXPECT_EQ(record.GetInt(text, "good_count", 0), 12);
    EXPECT_EQ(record.GetInt(number, "good_count", 0), 12);
    EXPECT_EQ(record.GetInt(empty, "good_count", 0), 0);
    EXPECT_EQ(record.GetInt(array, "anything", 1), 7);
    EXPECT_EQ(record.GetInt(array, "anything", 3), 0) << "past a short array";
    EXPECT_EQ(record.GetString(array, "x", 3), "");
    EXPECT_FALSE(record.GetBool(array, "x", 3));
    EXPECT_EQ(record.GetInt(scalar, "x", 0), 0) << "a non-object has no members";
    EXPECT_EQ(record.GetString(scalar, "x", 0), "");
    EXPECT_FLOAT_EQ(record.GetFloat(number, "level", 0), 4.5f);
    EXPECT_FLOAT_EQ(record.GetFloat(number, "f", 0), 4.0f);
    EXPECT_FLOAT_EQ(record.GetFloat(empty, "level", 0), 0.0f);
    EXPECT_EQ(record.GetString(number, "good_count", 0), "12");
    EXPECT_FALSE(record.GetBool(empty, "missing", 0));
}

TEST(CreationMissionInfo, ReadJsonSetsMembersAndDefaultsTheRest) {
    CreationMissionInfo info;
    EXPECT_EQ(info.GetExtraValue(), -1);
    info.SetCardIdx(1, 40);
    info.SetPlayCount(9);
    info.SetUserName("old");
    info.SetFlag3(1);
    const rapidjson::Document object =
        JsonSerializableTestParse(R"({"mission_code": "M1", "mission_name": "Name", "good_count": 3})");
    info.ReadJson(object);
    EXPECT_EQ(info.GetMissionCode(), "M1");
    EXPECT_EQ(info.GetMissionName(), "Name");
    EXPECT_EQ(info.GetGoodCount(), 3);
    EXPECT_EQ(info.GetPlayCount(), 0) << "a missing member stores its default";
    EXPECT_EQ(info.GetUserName(), "");
    EXPECT_EQ(info.GetFlag3(), 0);
    EXPECT_EQ(info.GetCardIdx(1), 40) << "the rest of the content stays";

    const rapidjson::Document array = JsonSerializableTestParse(
        R"(["C", "", "N", 1, 2, "uid", "user", true, 3, 4, 5, 6, 7, 8, "2.5", 9, 10])");
    info.ReadJson(array);
    EXPECT_EQ(info.GetMissionCode(), "C");
    EXPECT_EQ(info.GetMissionName(), "N");
    EXPECT_EQ(info.GetBadCount(), 2);
    EXPECT_EQ(info.GetUserId(), "uid");
    EXPECT_EQ(info.GetUserName(), "user");
    EXPECT_EQ(info.GetFlag3(), 1);
    EXPECT_EQ(info.GetPlayUserCount(), 3);
    EXPECT_EQ(info.GetHighScore(), 8);
    EXPECT_FLOAT_EQ(info.GetSatisfactionLevel(), 2.5f);
    EXPECT_EQ(info.GetPublishedAt(), 9);
    EXPECT_EQ(info.GetRank(), 10);
}

TEST(CreationMissionInfo, ClearClearsTheWholeRecordButKeepsExtraValue) {
    CreationMissionInfo info;
    info.SetExtraValue(5);
    info.SetCardIdx(0, 3);
    info.SetGoodCount(1);
    info.SetUserId("u");
    info.SetSatisfactionLevel(1.5f);
    info.SetRank(2);
    info.Clear();
    EXPECT_TRUE(info.IsEmpty(false));
    EXPECT_EQ(info.GetGoodCount(), 0);
    EXPECT_EQ(info.GetUserId(), "");
    EXPECT_EQ(info.GetSatisfactionLevel(), 0.0f);
    EXPECT_EQ(info.GetRank(), 0);
    EXPECT_EQ(info.GetExtraValue(), 5);
    CreationMissionData& content = info;
    content.SetCardIdx(0, 3);
    content.Clear();
    EXPECT_EQ(info.GetCardIdx(0), -1) << "Clear through the content clears the whole record";
}

} // namespace
} // namespace Vantor::Velk
