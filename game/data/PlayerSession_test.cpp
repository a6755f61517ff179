#include "game/data/PlayerSession.h"

#include "engine/core/LogTestSupport.h"
#include "game/data/AvatarSlotTransfer.h"
#include "game/data/CardDataHolder.h"
#include "game/data/PlayerRecord.h"
#include "game/data/PlayerRecordTestSupport.h"
#include "game/data/SaveArcadeData.h"
#include "game/data/SaveDataManager.h"
#include "game/data/SaveFolder.h"
#include "game/data/SavePlayData.h"
#include "game/resource/GameData.h"
#include "game/resource/KeySettings.h"
#include "game/spine/HardwareInput.h"
#include "platform/os/Clock.h"
#include "platform/os/OsHarness.h"
#include "platform/os/TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <optional>
#include <thread>
#include <vector>

namespace Vantor::Velk {
namespace {

using Platform::Os::TestSupport::TempFolder;

} // namespace

// Runs the upload state, which no request names.
struct PlayerSessionTestAccess {
    static void RequestUpload(PlayerSession& session) { session.Request(kSessionUpload); }
};

namespace {

// Card devices whose answers the test chooses; every request is recorded.
class ScriptedDevices final : public CardSessionDevices {
public:
    bool startRead = true;
    int32_t readerStatus = 2;
    std::vector<uint8_t> readRecord; // empty: none
    std::vector<uint8_t> cardData;   // empty: none
    bool authenticate = true;
    bool accept = true;
    int32_t serviceStatus = 1;
    std::optional<ServiceResult> queryResult;
    std::optional<ServiceResult> downloadResult;
    std::optional<ServiceResult> registerResult;
    std::optional<ServiceResult> accessCodeResult;
    std::optional<TerminalRecord> terminal;
    uint32_t timeValue = 0x12345678;
    CabinetDateTime now{2024, 6, 15, 10, 20, 30};

    int32_t stops = 0;
    std::vector<ServiceQuery> queries;
    std::vector<std::string> urls;
    // Uploads: each request and a copy of the bytes it sends.
    std::vector<ServiceRequest> uploads;
    std::vector<std::vector<uint8_t>> uploadData;
    int32_t registers = 0;
    int32_t downloads = 0;

    bool StartRead() override { return startRead; }
    int32_t GetReaderStatus() override { return readerStatus; }
    CardBytes GetReadRecord() override {
        return readRecord.empty() ? CardBytes{} : CardBytes{readRecord.data(), static_cast<uint32_t>(readRecord.size())};
    }
    CardBytes GetCardData(CardBytes) override {
        return cardData.empty() ? CardBytes{} : CardBytes{cardData.data(), static_cast<uint32_t>(cardData.size())};
    }
    bool SendUrl(const CardTouchInfo&, const std::string& url, const std::u16string&) override {
        urls.push_back(url);
        return true;
    }
    void StopReader() override { ++stops; }
    bool Authenticate(const CardTouchInfo&, CardAuthInfo& out) override {
        out.bytes[0] = 0xA5;
        return authenticate;
    }
    void ResetService(int32_t) override {}
    bool Query(int32_t, const ServiceQuery& query, int32_t) override {
        queries.push_back(query);
        return accept;
    }
    bool RequestDownload(int32_t, const ServiceAuthRequest&, int32_t) override {
        ++downloads;
        return accept;
    }
    bool RequestRegister(int32_t, const ServiceAuthRequest&, int32_t) override {
        ++registers;
        return accept;
    }
    bool Upload(int32_t, const ServiceRequest* requests, int32_t count) override {
        for (int32_t i = 0; i < count; ++i) {
            uploads.push_back(requests[i]);
            uploadData.emplace_back(requests[i].data, requests[i].data + requests[i].dataLength);
        }
        return accept;
    }
    bool RequestAccessCode(const CardTouchInfo&, int32_t) override { return accept; }
    int32_t GetServiceStatus() override { return serviceStatus; }
    const ServiceResult* GetQueryResult() override { return queryResult ? &*queryResult : nullptr; }
    const ServiceResult* GetDownloadResult() override { return downloadResult ? &*downloadResult : nullptr; }
    const ServiceResult* GetRegisterResult() override { return registerResult ? &*registerResult : nullptr; }
    const ServiceResult* GetAccessCodeResult() override { return accessCodeResult ? &*accessCodeResult : nullptr; }
    const TerminalRecord* GetTerminalInfo(int32_t) override { return terminal ? &*terminal : nullptr; }
    uint32_t GetTimeValue() override { return timeValue; }
    CabinetDateTime GetLocalDateTime() override { return now; }
};

// A result whose payload carries an account block with the given user id at bytes 112..183.
ServiceResult AccountResult(const std::string& userId, std::vector<uint8_t> data = {}) {
    ServiceResult result;
    result.status = 1;
    result.payload.assign(200, 0);
    AccountBlock account;
    account.SetValue(0, 2030);
    account.SetIdText(userId);
    std::memcpy(result.payload.data() + 112, account.bytes.data(), AccountBlock::kSize);
    result.data = std::move(data);
    return result;
}

// A valid layout-1 record pair (licence and progress, 1,332 bytes) whose slot 1 leads.
std::vector<uint8_t> Version1Pair() {
    std::vector<uint8_t> pair(PlayerRecord::kV1ImageSize);
    PlayerRecord::ResetVersion1Image(pair.data());
    return pair;
}

// Series 10 settings, the play data with four slots, the arcade block and the scripted devices.
class PlayerSessionTest : public PlayerRecordTest {
protected:
    void SetUp() override {
        PlayerRecordTest::SetUp();
        SetSeries(10);
        HardwareInput::GetInstance().SetSessionDevices(&devices);
    }
    void TearDown() override {
        HardwareInput::GetInstance().SetSessionDevices(nullptr);
        PlayerRecordTest::TearDown();
    }

    // Frames until the session is idle (at most limit).
    int Run(PlayerSession& session, int limit = 50) {
        int frames = 0;
        while (!session.IsIdle() && frames < limit) {
            session.Update();
            ++frames;
        }
        return frames;
    }
    uint8_t* License() { return arcade.Image().Data() + PlayerRecord::kImageLicenseAt; }
    uint8_t* Progress() { return arcade.Image().Data() + PlayerRecord::kImageProgressAt; }

    TempFolder folder{"velk-session"};
    ScriptedDevices devices;
    SaveArcadeData arcade;
    SavePlayData& play = m_play;
};

// The same with the cabinet's own fixed-answer devices.
class PlayerSessionCabinetTest : public PlayerSessionTest {
protected:
    void SetUp() override {
        PlayerSessionTest::SetUp();
        HardwareInput::GetInstance().SetSessionDevices(nullptr);
    }
};

TEST_F(PlayerSessionCabinetTest, TheCabinetsFixedDevicesNeverFinishARead) {
    PlayerSession session;
    EXPECT_EQ(PlayerSession::GetInstance(), &session);
    EXPECT_EQ(session.GetDisplayName(), "unknown_user");
    const uint8_t* license = arcade.Image().Data() + PlayerRecord::kImageLicenseAt;
    EXPECT_EQ(PlayerRecord::ReadLicenseField(license, 10), 1);
    EXPECT_EQ(PlayerRecord::GetVersion(license), 10);
    EXPECT_EQ(PlayerRecord::GetVersion(arcade.Image().Data() + PlayerRecord::kImageProgressAt), 10);

    session.RequestNewPlayer();
    session.Update();
    EXPECT_TRUE(session.IsIdle());
    EXPECT_EQ(session.GetError(), 0);

    session.RequestCardRead();
    for (int frame = 0; frame < 20; ++frame) {
        session.Update();
    }
    EXPECT_EQ(session.GetState(), kSessionCardRead) << "the reader stays busy";
    EXPECT_EQ(session.GetReaderStatus(), 2);
    session.SetCancel(true);
    session.Update();
    EXPECT_TRUE(session.IsIdle());
    EXPECT_FALSE(session.IsCancelled());

    // A download the fixed service accepts reports success but hands back no result record.
    session.RequestDownload();
    session.Update();
    session.Update();
    EXPECT_TRUE(session.IsIdle());
    EXPECT_EQ(session.GetError(), kSessionServiceError);
}

TEST_F(PlayerSessionTest, RequestSaveStampsTheSlotAndTheManagerWritesItsFourBlocks) {
    ASSERT_NE(KeySettings::Installed(), nullptr);
    SaveFolder::Set(folder.Path().string());
    {
        SaveDataManager manager;
        PlayerSession session;
        uint8_t* license = PlayerRecord::GetLicenseRecord();
        ASSERT_NE(license, nullptr);
        // The play data's current slot (2) is at or above its slot count (0): slot 0 is stamped.
        SavePlayData::GetInstance()->Image().Data()[SavePlayData::kCurrentSlot] = 2;
        session.RequestSave();
        EXPECT_EQ(PlayerRecord::GetSlotValue(license, 0), 0x12345678u);
        EXPECT_EQ(PlayerRecord::GetSlotValue(license, 2), 0u);
        int frames = 0;
        while (!session.IsIdle() && frames < 1000000) {
            session.Update();
            manager.Update();
            ++frames;
            std::this_thread::yield();
        }
        EXPECT_TRUE(session.IsIdle());
        EXPECT_EQ(session.GetError(), 0);
        EXPECT_FALSE(manager.IsBusy());
    }
    SaveFolder::Set("");
    for (const char* name : {"save_common_data", "save_play_data", "save_arcade_data", "save_titre_data"}) {
        EXPECT_TRUE(std::filesystem::exists(folder.Path() / (std::string(name) + "_0.dat"))) << name;
    }
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "save_story_data_0.dat"));
}

TEST_F(PlayerSessionTest, SwitchingToTheCurrentSlotChangesNothing) {
    PlayerSession session;
    devices.serviceStatus = 99;
    session.RequestDownload();
    Run(session);
    ASSERT_EQ(session.GetError(), kSessionServiceError);
    session.RequestSwitchAvatarSlot(session.GetCurrentSlot());
    EXPECT_TRUE(session.IsIdle());
    EXPECT_EQ(session.GetError(), kSessionServiceError) << "not even the error is cleared";
}

TEST_F(PlayerSessionTest, EachErrorFromWhatCausesIt) {
    struct Case {
        const char* what;
        int32_t expected;
        std::function<void(ScriptedDevices&, SaveArcadeData*&)> script;
        std::function<void(PlayerSession&)> request;
    };
    const auto read = [](PlayerSession& s) { s.RequestCardRead(); };
    const auto load = [](PlayerSession& s) { s.RequestCardLoad(); };
    const auto download = [](PlayerSession& s) { s.RequestDownload(); };
    const auto registerUser = [](PlayerSession& s) { s.RequestRegister(); };
    const auto url = [](PlayerSession& s) { s.RequestUrlTransfer(); };
    std::vector<uint8_t> tooNew = Version1Pair();
    PlayerRecord::SetRevision(tooNew.data(), 25);
    std::vector<uint8_t> blankCard(CardDataHolder::kSize, 0);
    const std::vector<Case> cases = {
        {"reader failed", 1, [](ScriptedDevices& d, SaveArcadeData*&) { d.readerStatus = 0; }, read},
        {"authentication refused", 1,
         [](ScriptedDevices& d, SaveArcadeData*&) {
             d.readerStatus = 1;
             d.readRecord.assign(140, 0);
             d.readRecord[1] = 1; // kind 256
             d.authenticate = false;
         },
         read},
        {"a data card where a touch card is read", 2,
         [](ScriptedDevices& d, SaveArcadeData*&) {
             d.readerStatus = 1;
             d.readRecord.assign(140, 0);
             d.readRecord[0] = 2;
             d.readRecord[1] = 1; // kind 258
         },
         read},
        {"no read record", 6, [](ScriptedDevices& d, SaveArcadeData*&) { d.readerStatus = 1; }, read},
        {"records too new", 4,
         [&](ScriptedDevices& d, SaveArcadeData*&) { d.downloadResult = AccountResult("7", tooNew); }, download},
        {"service down", 5, [](ScriptedDevices& d, SaveArcadeData*&) { d.serviceStatus = -43; }, download},
        {"records too long", 6,
         [](ScriptedDevices& d, SaveArcadeData*&) {
             d.downloadResult = AccountResult("7", std::vector<uint8_t>(1421, 0));
         },
         download},
        {"taken over", 7, [](ScriptedDevices& d, SaveArcadeData*&) { d.serviceStatus = -35; }, download},
        {"a card without a player", 8,
         [&](ScriptedDevices& d, SaveArcadeData*&) {
             d.readerStatus = 1;
             d.readRecord.assign(140, 0);
             d.readRecord[0] = 2;
             d.readRecord[1] = 1; // kind 258
             d.cardData = blankCard;
             ServiceResult none;
             none.status = 1;
             none.payload.assign(8, 0);
             d.queryResult = none;
         },
         load},
        {"a refused request", 9, [](ScriptedDevices& d, SaveArcadeData*&) { d.accept = false; }, download},
        {"a result status other than 1", 9,
         [](ScriptedDevices& d, SaveArcadeData*&) {
             d.downloadResult = AccountResult("7");
             d.downloadResult->status = 3;
         },
         download},
        {"success without a result record", 9, [](ScriptedDevices&, SaveArcadeData*&) {}, download},
        {"any error while registering", 12, [](ScriptedDevices& d, SaveArcadeData*&) { d.serviceStatus = -43; },
         registerUser},
        {"any error while sending the URL", 13, [](ScriptedDevices& d, SaveArcadeData*&) { d.readerStatus = 0; },
         url},
        {"service busy", 14, [](ScriptedDevices& d, SaveArcadeData*&) { d.serviceStatus = -32; }, download},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        devices = ScriptedDevices();
        PlayerSession session;
        SaveArcadeData* unused = nullptr;
        c.script(devices, unused);
        c.request(session);
        Run(session);
        EXPECT_TRUE(session.IsIdle());
        EXPECT_EQ(session.GetError(), c.expected);
    }
}

TEST_F(PlayerSessionTest, DownloadedRecordsApplyWithTheirLeadingSlot) {
    // A pair built with the record converters: layout 1 upgraded, slot 2 with the greatest value.
    std::vector<uint8_t> pair = Version1Pair();
    // Layout 1 keeps its slot entries (word, value) from byte 12, four bytes before layout 9's.
    const uint32_t word = 5u << 6;
    const uint32_t values[] = {100, 900};
    std::memcpy(pair.data() + 12 + 8 * 2, &word, 4);
    std::memcpy(pair.data() + 16 + 8 * 2, &values[1], 4);
    std::memcpy(pair.data() + 16, &values[0], 4);
    ASSERT_TRUE(PlayerRecord::IsRecordPairValid(pair.data(), static_cast<uint32_t>(pair.size())));
    play.Image().Data()[SavePlayData::kSlotCount] = 4;
    devices.downloadResult = AccountResult("0000001234", pair);
    PlayerSession session;
    session.RequestDownload();
    Run(session);
    EXPECT_EQ(session.GetError(), 0);
    EXPECT_EQ(session.GetCurrentSlot(), 2);
    EXPECT_EQ(PlayerRecord::GetVersion(License()), 10);
    EXPECT_EQ(PlayerRecord::GetSlotValue(License(), 2), 900u);
    EXPECT_EQ(PlayerRecord::GetSlotLevel(License(), 2), 5);
    EXPECT_EQ(session.GetAccount().GetIdText(), "0000001234");
    EXPECT_EQ(session.GetUserIdNumber(), 1234u);

    // 1,421 bytes: error 6, the licence record reset and current slot 0.
    devices.downloadResult = AccountResult("5", std::vector<uint8_t>(1421, 0));
    session.RequestDownload();
    Run(session);
    EXPECT_EQ(session.GetError(), 6);
    EXPECT_EQ(session.GetCurrentSlot(), 0);
    EXPECT_EQ(PlayerRecord::GetVersion(License()), 1) << "the reset licence record";
    EXPECT_EQ(PlayerRecord::GetSlotValue(License(), 2), 0u);

    // Length 0: fresh records.
    devices.downloadResult = AccountResult("5");
    session.RequestDownload();
    Run(session);
    EXPECT_EQ(session.GetError(), 0);
    EXPECT_EQ(session.GetCurrentSlot(), 0);
    EXPECT_EQ(PlayerRecord::GetVersion(License()), 10);
    EXPECT_EQ(PlayerRecord::ReadLicenseField(License(), 10), 1);

    // Status -41: the account flag is raised and nothing is applied.
    devices.serviceStatus = -41;
    session.RequestDownload();
    Run(session);
    EXPECT_EQ(session.GetError(), 0);
    EXPECT_TRUE(session.GetAccountFlag());
}

TEST_F(PlayerSessionTest, RegisterSetsTheAccountAndErrorsKeepTheAccountOnlyInStatesTwoAndFour) {
    devices.registerResult = AccountResult("0000000042");
    PlayerSession session;
    session.RequestRegister();
    Run(session);
    ASSERT_EQ(session.GetError(), 0);
    EXPECT_EQ(session.GetAccount().GetValue(0), 2001u);
    EXPECT_EQ(session.GetAccount().GetValue(1), 1u);
    EXPECT_EQ(session.GetAccount().GetValue(2), 1u);
    EXPECT_EQ(session.GetAccount().GetIdText(), "0000000042");
    EXPECT_EQ(devices.registers, 1);

    // State 4 (URL transfer) keeps the account on error.
    devices.readerStatus = 0;
    session.RequestUrlTransfer();
    Run(session);
    EXPECT_EQ(session.GetError(), 13);
    EXPECT_EQ(session.GetAccount().GetIdText(), "0000000042");
    // State 2 (card load) keeps it too.
    devices.readerStatus = 1;
    session.RequestCardLoad();
    Run(session);
    EXPECT_EQ(session.GetError(), 6);
    EXPECT_EQ(session.GetAccount().GetIdText(), "0000000042");
    // State 1 (card read) clears it.
    devices.readerStatus = 0;
    session.RequestCardRead();
    Run(session);
    EXPECT_EQ(session.GetError(), 1);
    EXPECT_EQ(session.GetAccount().GetIdText(), "");
}

TEST_F(PlayerSessionTest, TheUrlCarriesThePercentEncodedAccessCodeAtMostTwentyFourBytes) {
    GameDataFile data;
    ASSERT_TRUE(data.Parse("[PlayerSession]\nRegistrationPage = https://cards.test/r?id=045&ac=\n"));
    GameData::Install(data);
    devices.readerStatus = 1;
    devices.readRecord.assign(160, 'Z');
    devices.readRecord[0] = 0;
    devices.readRecord[1] = 1;
    devices.readRecord[2] = 0;
    devices.readRecord[3] = 0; // kind 256
    const char code[] = "AB&C d/";
    std::memcpy(devices.readRecord.data() + 40, code, sizeof(code) - 1);
    PlayerSession session;
    session.RequestCardRead();
    Run(session);
    ASSERT_EQ(session.GetError(), 0);
    session.RequestUrlTransfer();
    Run(session);
    EXPECT_EQ(session.GetError(), 0);
    ASSERT_EQ(devices.urls.size(), 1u);
    // Bytes 47..63 are 'Z' (the record's filler); byte 64 on is not part of the code.
    EXPECT_EQ(devices.urls[0], "https://cards.test/r?id=045&ac=AB%26C%20d%2FZZZZZZZZZZZZZZZZZ");
    EXPECT_EQ(session.GetUrl(), devices.urls[0]);
    GameData::Reset();
}

TEST_F(PlayerSessionTest, SlotSwitchUploadsTheCurrentSlotThenLoadsTheRequestedOne) {
    play.Image().Data()[SavePlayData::kSlotCount] = 4;
    PlayerSession session;
    session.GetAccount().SetIdText("77");
    // The requested slot's record on the service: the reset record with slot 0's field 415 raised.
    std::vector<uint8_t> record(PlayerRecord::kProgressSize);
    PlayerRecord::ResetProgressRecord(record.data());
    PlayerRecord::SetVersion(record.data(), 10);
    PlayerRecord::WriteSlotField(record.data(), 1, 9);
    PlayerRecord::StoreChecksum(record.data(), PlayerRecord::kProgressSize);
    ServiceResult result;
    result.status = 1;
    result.payload.assign(96, 0);
    result.payload[72] = 0xE8; // a date the service keeps for the slot
    result.data = record;
    devices.queryResult = result;

    session.RequestSwitchAvatarSlot(2);
    EXPECT_EQ(session.GetRequestedSlot(), 2);
    Run(session);
    EXPECT_EQ(session.GetError(), 0);
    EXPECT_EQ(session.GetCurrentSlot(), 2);
    EXPECT_EQ(session.GetPendingSlot(), nullptr);
    ASSERT_EQ(devices.queries.size(), 2u);
    EXPECT_EQ(devices.queries[0].idText, "010000000077") << "slot 0 sent";
    EXPECT_EQ(devices.queries[0].kind, 9);
    EXPECT_EQ(devices.queries[1].idText, "030000000077") << "slot 2 loaded";
    ASSERT_EQ(devices.uploads.size(), 1u);
    EXPECT_EQ(devices.uploads[0].GetKind(), 9u);
    EXPECT_EQ(devices.uploads[0].GetIdText(), "010000000077");
    EXPECT_EQ(devices.uploads[0].dataLength, 6392u);
    EXPECT_EQ(devices.uploads[0].account[0], 0xE8) << "the slot's date from the service";
    EXPECT_EQ(PlayerRecord::ReadSlotField(Progress(), 9), 1) << "the loaded record is live";

    // A new slot keeps the packed slot for the next save, which sends it first.
    session.RequestNewAvatarSlot(3);
    Run(session);
    EXPECT_EQ(session.GetCurrentSlot(), 3);
    ASSERT_NE(session.GetPendingSlot(), nullptr);
    EXPECT_EQ(session.GetPendingSlot()->Slot(), 2);
    session.RequestSave();
    Run(session, 1000);
    EXPECT_EQ(session.GetPendingSlot(), nullptr);
    ASSERT_EQ(devices.uploads.size(), 2u);
    EXPECT_EQ(devices.uploads[1].GetIdText(), "030000000077");
}

TEST_F(PlayerSessionTest, UploadSendsTheArcadeRecordsAndTheCardRecordRequest) {
    play.Image().Data()[SavePlayData::kSlotCount] = 4;
    PlayerSession session;
    PlayerRecord::SetSlotWord(License(), 1, 37u << 6);
    PlayerRecord::SetSlotValue(License(), 1, 50);
    PlayerSessionTestAccess::RequestUpload(session);
    Run(session);
    EXPECT_EQ(session.GetError(), 0);
    ASSERT_EQ(devices.uploads.size(), 2u);
    // Request A: the licence and progress records as the arcade image holds them.
    EXPECT_EQ(devices.uploads[0].dataLength, 6729u);
    ASSERT_EQ(devices.uploadData[0].size(), 6729u);
    EXPECT_EQ(0, std::memcmp(devices.uploadData[0].data(), License(), 6729));
    EXPECT_TRUE(PlayerRecord::IsChecksumValid(License(), PlayerRecord::kLicenseSize));
    EXPECT_EQ(devices.uploads[0].name, "unknown_user");
    EXPECT_EQ(devices.uploads[0].birthMonth, 1u);
    // Both stamped with the leading slot and its level; request B empty without a card.
    EXPECT_EQ(devices.uploads[0].stamp.slot, 1u);
    EXPECT_EQ(devices.uploads[0].stamp.level, 37u);
    EXPECT_EQ(devices.uploads[1].stamp.level, 37u);
    EXPECT_EQ(devices.uploads[1].dataLength, 0u);
    // The account's date becomes the upload's.
    EXPECT_EQ(session.GetAccount().GetValue(0), 2024u);
    EXPECT_EQ(session.GetAccount().GetValue(5), 30u);
}

TEST_F(PlayerSessionTest, UserIdReadsDigitsAndAnswersZeroForBadText) {
    PlayerSession session;
    struct Case {
        const char* text;
        uint64_t expected;
        const char* log;
    };
    const Case cases[] = {
        {"", 0, nullptr},
        {"1234abc", 1234, nullptr},
        {"  42", 42, nullptr},
        {"abc", 0, "invalid stoull argument"},
        {"99999999999999999999999", 0, "stoull argument out of range"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const int before = c.log != nullptr ? Testing::LogCount("PlayerSession", c.log) : 0;
        session.GetAccount().SetIdText(c.text);
        EXPECT_EQ(session.GetUserIdNumber(), c.expected);
        if (c.log != nullptr) {
            EXPECT_EQ(Testing::LogCount("PlayerSession", c.log), before + 1);
        }
    }
}

TEST_F(PlayerSessionTest, HasPlayedTodayComparesTheStoredDateWithTheCabinetDate) {
    EXPECT_TRUE(HasPlayedToday()) << "no player session";
    SetDate(2021, 3, 4);
    PlayerSession session;
    uint8_t* progress = PlayerRecord::GetProgressRecord();
    ASSERT_NE(progress, nullptr);
    EXPECT_FALSE(HasPlayedToday()) << "no date stored";
    PlayerRecord::WriteSlotField32(progress, 2021 - 2016, 405);
    PlayerRecord::WriteSlotField32(progress, 3, 406);
    PlayerRecord::WriteSlotField32(progress, 3, 407);
    EXPECT_FALSE(HasPlayedToday());
    PlayerRecord::WriteSlotField32(progress, 4, 407);
    EXPECT_TRUE(HasPlayedToday());
}

TEST(SeriesIndex, KeepsTheProcessWideValue) {
    const int32_t before = SeriesIndex();
    SetSeriesIndex(3);
    EXPECT_EQ(SeriesIndex(), 3);
    SetSeriesIndex(before);
}

} // namespace
} // namespace Vantor::Velk
