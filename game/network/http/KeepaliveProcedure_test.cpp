#include "game/network/http/KeepaliveProcedure.h"

#include "engine/core/LogTestSupport.h"
#include "game/menu/stadium/BattleStadiumManager.h"
#include "game/menu/stadium/VexilManager.h"
#include "game/network/http/ServerTestSupport.h"
#include "game/resource/GameData.h"

#include <gtest/gtest.h>

#include <cstring>

namespace Vantor::Network::Http {
namespace {

using Testing::ServerTestEnvironment;
using Velk::Menu::BattleStadium::BattleStadiumManager;
using Velk::Menu::Vexil::VexilManager;

// The fields of a reply record.
struct KeepaliveTestRecord {
    uint8_t venueId = 5;
    std::string venueName = "Hall";
    uint8_t state = 2;
    uint16_t valueA = 0xBEEF;
    int32_t changeTime = 0;
    int32_t valueB = -7;
    std::string text = "Notice";
    int32_t valueC = 1234;
    uint8_t flag = 1;
    uint8_t stadiumState = 3;
    uint16_t stadiumValueA = 40000;
    int32_t stadiumChangeTime = 5555;
    int32_t stadiumValueB = 66;

    std::vector<uint8_t> Bytes() const {
        std::vector<uint8_t> out;
        auto put = [&out](const void* data, size_t size) {
            const auto* bytes = static_cast<const uint8_t*>(data);
            out.insert(out.end(), bytes, bytes + size);
        };
        const auto nameLength = static_cast<uint16_t>(venueName.size());
        const auto textLength = static_cast<uint16_t>(text.size());
        put(&venueId, 1);
        put(&nameLength, 2);
        put(venueName.data(), venueName.size());
        put(&state, 1);
        put(&valueA, 2);
        put(&changeTime, 4);
        put(&valueB, 4);
        put(&textLength, 2);
        put(text.data(), text.size());
        put(&valueC, 4);
        put(&flag, 1);
        put(&stadiumState, 1);
        put(&stadiumValueA, 2);
        put(&stadiumChangeTime, 4);
        put(&stadiumValueB, 4);
        return out;
    }
};

class KeepaliveProcedureTest : public ::testing::Test {
protected:
    void SetUp() override {
        Velk::GameDataFile data;
        ASSERT_TRUE(data.Parse("[Stadium]\nDefaultShopName.0 = First Shop\nDefaultShopName.1 = Second\n"));
        Velk::GameData::Install(std::move(data));
        m_keepalive.BindCallback();
    }
    void TearDown() override { Velk::GameData::Reset(); }

    // One frame at the given clock.
    void Frame(uint32_t now) {
        m_now = now;
        m_keepalive.Update();
    }
    // The frame on which the interval check sets step 1, and the next, which sends.
    void CheckAndSend(uint32_t now) {
        Frame(now);
        EXPECT_EQ(m_keepalive.GetStep(), KeepaliveProcedure::kStepSend);
        Frame(now);
    }
    // Lets the client deliver the reply in flight.
    void Deliver() { ASSERT_TRUE(m_env.PumpUntil([&] { return !m_env.client->IsBusy(); })); }
    size_t Posts() const { return m_env.server.RequestCount(); }

    ServerTestEnvironment m_env;
    VexilManager m_vexil;
    BattleStadiumManager m_stadium;
    int32_t m_mode = 2;
    uint32_t m_now = 1000;
    KeepaliveProcedure m_keepalive{[this] { return m_mode; }, [this] { return m_now; }};
};

TEST_F(KeepaliveProcedureTest, FirstFramePostsAndAFailedReplyWaits600Seconds) {
    Frame(1000);
    EXPECT_EQ(m_keepalive.GetStep(), KeepaliveProcedure::kStepWaitReply);
    EXPECT_EQ(m_keepalive.GetLastSendTime(), 1000u);
    Deliver();
    ASSERT_EQ(Posts(), 1u);
    EXPECT_EQ(m_env.server.Requests()[0].endpoint, "test");
    // The envelope is no record: the reply counts as failed.
    EXPECT_FALSE(m_keepalive.lastReplyOk);
    EXPECT_EQ(m_keepalive.GetStep(), KeepaliveProcedure::kStepWaitNext);
    Frame(1599);
    EXPECT_EQ(Posts(), 1u);
    CheckAndSend(1600);
    EXPECT_EQ(m_keepalive.GetStep(), KeepaliveProcedure::kStepWaitReply);
    Deliver();
    EXPECT_EQ(Posts(), 2u);
}

TEST_F(KeepaliveProcedureTest, AfterAnOkReplyTheNextPostComesAfter3600Seconds) {
    Frame(1000);
    Deliver();
    m_keepalive.OnResponse(true, 200, KeepaliveTestRecord().Bytes());
    EXPECT_TRUE(m_keepalive.lastReplyOk);
    Frame(4599);
    EXPECT_EQ(Posts(), 1u);
    EXPECT_EQ(m_keepalive.GetStep(), KeepaliveProcedure::kStepWaitNext);
    CheckAndSend(4600);
    EXPECT_EQ(m_keepalive.GetStep(), KeepaliveProcedure::kStepWaitReply);
    Deliver();
    EXPECT_EQ(Posts(), 2u);
}

TEST_F(KeepaliveProcedureTest, ChangeTimePlus30PostsAgainAfterEveryOkReply) {
    KeepaliveTestRecord record;
    record.changeTime = 2000;
    Frame(1000);
    Deliver();
    m_keepalive.OnResponse(true, 200, record.Bytes());
    Frame(2029);
    EXPECT_EQ(Posts(), 1u);
    Frame(2030);
    EXPECT_FALSE(m_keepalive.lastReplyOk);
    EXPECT_EQ(m_keepalive.GetStep(), KeepaliveProcedure::kStepSend);
    Frame(2030);
    Deliver();
    EXPECT_EQ(Posts(), 2u);
    // An ok reply with the change time still passed: posted again at once.
    m_keepalive.OnResponse(true, 200, record.Bytes());
    CheckAndSend(2031);
    Deliver();
    EXPECT_EQ(Posts(), 3u);
    // A failing server is not asked every frame: the failure interval holds.
    Frame(2032);
    Frame(2600);
    EXPECT_EQ(Posts(), 3u);
    CheckAndSend(2631);
    Deliver();
    EXPECT_EQ(Posts(), 4u);
}

TEST_F(KeepaliveProcedureTest, ReplyFillsTheManagers) {
    KeepaliveTestRecord record;
    record.changeTime = -5;
    m_keepalive.OnResponse(true, 200, record.Bytes());
    EXPECT_EQ(m_vexil.locationId, 5);
    EXPECT_EQ(m_vexil.locationName, "Hall");
    EXPECT_EQ(m_vexil.phase, 2);
    EXPECT_EQ(m_vexil.eventId, 0xBEEF);
    EXPECT_EQ(m_vexil.switchTime, -5);
    EXPECT_EQ(m_vexil.eventValue, -7);
    EXPECT_EQ(m_vexil.announcement, "Notice");
    EXPECT_EQ(m_vexil.announcementEnd, 1234);
    EXPECT_TRUE(m_vexil.announcementFlag);
    EXPECT_EQ(m_stadium.phase, 3);
    EXPECT_EQ(m_stadium.eventId, 40000);
    EXPECT_EQ(m_stadium.switchTime, 5555);
    EXPECT_EQ(m_stadium.eventValue, 66);

    record.venueId = 0;
    record.venueName = "ignored";
    record.flag = 0;
    m_keepalive.OnResponse(true, 200, record.Bytes());
    EXPECT_EQ(m_vexil.locationId, 48);
    EXPECT_EQ(m_vexil.locationName, "First Shop");
    EXPECT_FALSE(m_vexil.announcementFlag);
    // Mode 0 at construction: the reply does not move the step.
    EXPECT_EQ(m_keepalive.GetStep(), KeepaliveProcedure::kStepIdle);
}

TEST_F(KeepaliveProcedureTest, ShortRecordsReadNothingPastTheirEnd) {
    const std::vector<uint8_t> full = KeepaliveTestRecord().Bytes();
    m_vexil.locationName = "kept";
    m_stadium.phase = 9;
    for (size_t length : {size_t(0), size_t(1), size_t(3), size_t(6), full.size() - 1}) {
        SCOPED_TRACE(length);
        Vantor::LogChannelRegistry::GetInstance()->ClearAllHistories();
        m_keepalive.lastReplyOk = true;
        m_keepalive.OnResponse(true, 200, std::vector<uint8_t>(full.begin(), full.begin() + length));
        EXPECT_FALSE(m_keepalive.lastReplyOk);
        EXPECT_EQ(m_vexil.locationName, "kept");
        EXPECT_EQ(m_stadium.phase, 9);
        EXPECT_TRUE(Vantor::Testing::LogHas("Network", "shorter than its record"));
    }
    // A name length far past the body.
    KeepaliveTestRecord liar;
    std::vector<uint8_t> bytes = liar.Bytes();
    bytes[1] = 0xFF;
    bytes[2] = 0xFF;
    m_keepalive.OnResponse(true, 200, bytes);
    EXPECT_FALSE(m_keepalive.lastReplyOk);
    EXPECT_EQ(m_vexil.locationName, "kept");
    // A failed reply leaves the managers.
    m_keepalive.OnResponse(false, 503, full);
    EXPECT_EQ(m_stadium.phase, 9);
}

TEST_F(KeepaliveProcedureTest, OtherModesKeepTheStepIdle) {
    m_mode = 3;
    for (uint32_t t = 1000; t < 20000; t += 700) {
        Frame(t);
        EXPECT_EQ(m_keepalive.GetStep(), KeepaliveProcedure::kStepIdle);
    }
    EXPECT_EQ(Posts(), 0u);
    EXPECT_FALSE(m_keepalive.lastReplyOk);

    // A reply that arrives after the mode left 2 keeps the step at 0.
    m_mode = 2;
    Frame(30000);
    EXPECT_EQ(m_keepalive.GetStep(), KeepaliveProcedure::kStepWaitReply);
    m_mode = 3;
    Frame(30001);
    Deliver();
    EXPECT_EQ(m_keepalive.GetStep(), KeepaliveProcedure::kStepIdle);
}

TEST_F(KeepaliveProcedureTest, RefusedPostWaitsTheFailureInterval) {
    std::optional<Testing::ServerTestReply> other;
    auto callback = m_env.MakeCallback(&other);
    ASSERT_TRUE(m_env.client->Post(2, callback));
    m_keepalive.lastReplyOk = true;
    Frame(1000);
    EXPECT_FALSE(m_keepalive.lastReplyOk);
    EXPECT_EQ(m_keepalive.GetStep(), KeepaliveProcedure::kStepWaitNext);
    Deliver();
    Frame(1599);
    EXPECT_EQ(Posts(), 1u);
    CheckAndSend(1600);
    Deliver();
    EXPECT_EQ(Posts(), 2u);
}

TEST_F(KeepaliveProcedureTest, IntervalsAcrossTheClockWrap) {
    Frame(0xFFFFFF00u);
    Deliver();
    Frame(0x100u); // 512 s later
    EXPECT_EQ(Posts(), 1u);
    CheckAndSend(0x158u); // 600 s later
    Deliver();
    EXPECT_EQ(Posts(), 2u);
    // A clock that went back does not count as elapsed time.
    Frame(0x100u);
    Frame(0x10u);
    EXPECT_EQ(Posts(), 2u);
}

TEST_F(KeepaliveProcedureTest, InstancePointerAndDefaultSources) {
    EXPECT_EQ(KeepaliveProcedure::GetInstance(), &m_keepalive);
    {
        KeepaliveProcedure other;
        EXPECT_EQ(KeepaliveProcedure::GetInstance(), &other);
        // No system board: mode 0, the step stays idle.
        other.Update();
        EXPECT_EQ(other.GetStep(), KeepaliveProcedure::kStepIdle);
    }
    EXPECT_EQ(KeepaliveProcedure::GetInstance(), nullptr);
}

} // namespace
} // namespace Vantor::Network::Http
