#include "game/spine/event/GoodbyeLeafEvents.h"

#include "game/data/SessionSelection.h"
#include "game/network/NetworkManager.h"
#include "game/network/peer/PeerTestSupport.h"
#include "game/resource/CurrentPlayRecord.h"
#include "game/resource/form/FormSet.h"
#include "game/resource/timeline/FormResource.h"
#include "game/resource/timeline/TimelineTestSupport.h"
#include "game/spine/GameSystem.h"
#include "game/spine/event/EventTestSupport.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace Vantor::System::Event {
namespace {

using Testing::RecordingListener;

// Form files arrive when delivered: a known path gets a small form, any other a parse failure.
class GoodbyeTestLoader : public Vantor::Velk::FormLoader {
public:
    GoodbyeTestLoader() { Vantor::Velk::FormSet::SetLoader(this); }
    ~GoodbyeTestLoader() override { Vantor::Velk::FormSet::SetLoader(nullptr); }
    int32_t Request(Vantor::Velk::FormResource& resource, const std::string& path) override {
        requests.push_back(path);
        pending.push_back({&resource, path});
        return 0;
    }
    int32_t Poll(Vantor::Velk::FormResource& resource) override { return arrived.count(&resource) != 0 ? 1 : 0; }
    void DeliverAll() {
        for (const auto& [resource, path] : pending) {
            const std::string text = missing.count(path) != 0 ? std::string("not a form") : GoodbyeForm();
            resource->Parse(text.data(), text.size());
            arrived.insert(resource);
        }
        pending.clear();
    }
    static std::string GoodbyeForm() {
        return Vantor::Velk::TestSupport::TimelineDocument(Vantor::Velk::TestSupport::TimelineLineXml(
            "m", "Movie", "<MovieInfo><Start>0</Start><End>400</End></MovieInfo>"));
    }

    std::vector<std::string> requests;
    std::set<std::string> missing;

private:
    std::vector<std::pair<Vantor::Velk::FormResource*, std::string>> pending;
    std::set<Vantor::Velk::FormResource*> arrived;
};

// Polls until ready (at most 20 polls).
bool GoodbyeBecomesReady(Event& leaf) {
    for (int poll = 0; poll < 20; ++poll) {
        if (leaf.IsReady() == 1) {
            return true;
        }
    }
    return false;
}

TEST(GoodbyeLeafEventsTest, ByeByeLoadsFourFormsThenRunsItsSceneAndItsOutro) {
    GoodbyeTestLoader loader;
    Vantor::Velk::CurrentPlayRecord stats;
    stats.Begin(0);
    EventByeBye leaf;
    RecordingListener parent;
    leaf.AddListener(&parent);
    leaf.Enter();
    EXPECT_EQ(stats.active, 0) << "the play ends on the goodbye screen";
    EXPECT_EQ(loader.requests,
              (std::vector<std::string>{"resource\\form\\scene\\event\\game_over\\byebye\\byebye_main.xml",
                                        "resource\\form\\scene\\event\\game_over\\byebye\\byebye_sub.xml",
                                        "resource\\form\\scene\\event\\game_over\\byebye\\byebye_out_main.xml",
                                        "resource\\form\\scene\\event\\game_over\\byebye\\byebye_out_sub.xml"}));
    EXPECT_EQ(leaf.IsReady(), 0) << "forms still loading";
    loader.DeliverAll();
    ASSERT_TRUE(GoodbyeBecomesReady(leaf));
    leaf.Activate();
    EXPECT_EQ(leaf.GetStageIndex(), 0);

    // The scene stage reports only once the goodbye scene is done.
    for (uint32_t frame = 1; frame < Vantor::Velk::Menu::MenuSceneBye::kGoodbyeFrames; ++frame) {
        leaf.Update();
    }
    EXPECT_TRUE(parent.codes.empty());
    leaf.Update();
    EXPECT_EQ(parent.codes, (std::vector<int32_t>{1}));

    // The goodbye screen asks it to leave: the outro reports 4 on its 302nd update.
    leaf.RequestLeave();
    EXPECT_EQ(leaf.GetStageIndex(), 1);
    parent.codes.clear();
    for (int update = 1; update <= 301; ++update) {
        leaf.Update();
    }
    EXPECT_TRUE(parent.codes.empty());
    auto* out = static_cast<ByeByeOutStage*>(leaf.GetStage(1));
    EXPECT_EQ(out->GetFrame(), 301.0f);
    leaf.Update();
    EXPECT_EQ(parent.codes, (std::vector<int32_t>{4}));
    Vantor::Velk::FrameTime frame;
    out->GetPlayer(0).GetFrame(frame, 0);
    EXPECT_EQ(frame.frames, 301.0f) << "every form shows the counter's frame";

    // A new visit starts with fresh stages at frame 0.
    leaf.Terminate();
    EXPECT_EQ(leaf.GetStage(0), nullptr);
    leaf.Enter();
    ASSERT_NE(leaf.GetStage(1), nullptr);
    EXPECT_EQ(static_cast<ByeByeOutStage*>(leaf.GetStage(1))->GetFrame(), 0.0f);
    leaf.Terminate();
}

TEST(GoodbyeLeafEventsTest, AFormThatFailsToLoadCountsAsReady) {
    GoodbyeTestLoader loader;
    loader.missing.insert("resource\\form\\scene\\event\\game_over\\byebye\\byebye_out_sub.xml");
    EventByeBye leaf;
    leaf.Enter();
    loader.DeliverAll();
    EXPECT_TRUE(GoodbyeBecomesReady(leaf));
    leaf.Terminate();
}

TEST(GoodbyeLeafEventsTest, AfterBonusBeginsANewPlayThenSendsTheNextScreenOnce) {
    struct Case {
        int32_t playMode;
        int32_t playSubMode;
        int32_t next;
    };
    for (const Case c : {Case{1, 0, 3}, Case{1, 1, 2}, Case{0, 0, 2}, Case{2, 0, 2}}) {
        SCOPED_TRACE(testing::Message() << "playMode " << c.playMode << "/" << c.playSubMode);
        Vantor::Velk::GameSystem system(0);
        system.playMode = c.playMode;
        system.playSubMode = c.playSubMode;
        system.heroLotteryId = 5;
        system.licenceValueA = 11;
        system.licenceValueB = 12;
        Vantor::Velk::SessionSelection& selection = Vantor::Velk::SessionSelection::GetInstance();
        const uint32_t serial = selection.playNumber;

        EventByeByeAfterBonus leaf;
        RecordingListener parent;
        leaf.AddListener(&parent);
        leaf.Enter();
        ASSERT_NE(leaf.GetScene(), nullptr);
        EXPECT_EQ(leaf.IsReady(), 1) << "no pages to load";
        leaf.Activate();
        leaf.Update();
        leaf.Update();
        EXPECT_EQ(parent.codes, (std::vector<int32_t>{c.next, 4}));
        EXPECT_EQ(system.heroLotteryId, -1) << "the session state was reset";
        EXPECT_EQ(system.licenceValueA, 11);
        EXPECT_EQ(system.licenceValueB, 12);
        EXPECT_EQ(selection.playNumber, serial + 1);
        leaf.Terminate();
        EXPECT_EQ(leaf.GetScene(), nullptr);
        leaf.Enter();
        EXPECT_FALSE(leaf.IsSent());
    }
}

TEST(GoodbyeLeafEventsTest, AfterBonusWaitsForItsPages) {
    EventByeByeAfterBonus leaf;
    RecordingListener parent;
    leaf.AddListener(&parent);
    leaf.Enter();
    bool loaded = false;
    leaf.GetScene()->AddPage({[] {}, [&loaded] { return loaded; }, {}});
    EXPECT_EQ(leaf.IsReady(), 0);
    loaded = true;
    EXPECT_EQ(leaf.IsReady(), 1);
    leaf.Activate();
    leaf.Update();
    EXPECT_EQ(parent.codes, (std::vector<int32_t>{2, 4}));
}

TEST(GoodbyeLeafEventsTest, InterruptLeafDropsTheSessionAndReportsOncePerVisit) {
    auto connection = std::make_shared<Vantor::Network::Testing::ScriptedConnection>();
    Vantor::Network::NetworkManager network(connection);
    Vantor::Network::Testing::BringUp(network, *connection);
    ASSERT_EQ(network.GetSessionState(), Vantor::Network::NetworkManager::kConnected);

    EventInterruptPlatformError leaf;
    RecordingListener parent;
    leaf.AddListener(&parent);
    leaf.Enter();
    EXPECT_EQ(leaf.IsReady(), 1);
    leaf.Activate();
    EXPECT_EQ(network.GetSessionState(), Vantor::Network::NetworkManager::kIdle);
    EXPECT_FALSE(connection->connected);
    EXPECT_EQ(network.GetActiveConnection(), nullptr);
    leaf.Update();
    leaf.Update();
    EXPECT_EQ(parent.codes, (std::vector<int32_t>{1, 2}));
    leaf.RequestLeave();
    leaf.Terminate();
    leaf.Enter();
    leaf.Activate();
    leaf.Update();
    EXPECT_EQ(parent.codes, (std::vector<int32_t>{1, 2, 1, 2}));
    Vantor::Network::NetworkManager::SetInstance(nullptr);
}

} // namespace
} // namespace Vantor::System::Event
