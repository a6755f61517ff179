#include "game/network/api/WebApiTask.h"

#include "engine/core/LogTestSupport.h"
#include "game/menu/widgets/AccessIndicator.h"
#include "game/network/api/WebApiListTask.h"
#include "game/network/http/ServerTestSupport.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace Vantor::Network {
namespace {

using ::Velk::Tools::FakeServerReply;
using Http::Testing::ServerTestEnvironment;

// A task of the tests' own: requests the user list with a stored search and reads nothing but the
// server time (or throws from its reader when told to).
class TaskTestUserList : public WebApiListTask<std::shared_ptr<std::string>> {
public:
    void RequestList(const Http::UserSearchParams& search, CompletionCallback callback) {
        CompletionCallback copy = callback;
        Request(std::move(callback), [&search](Http::WebApiClient& client, Http::WebApiClient::Callback response) {
            return client.SendGetUserList(search, response);
        });
        m_search = search;
        m_stored = std::move(copy);
        ++requests;
    }
    void Resend() override { RequestList(m_search, m_stored); }
    void OnSuccess() override {
        WebApiListTask::OnSuccess();
        if (throwOnRead) {
            throw std::invalid_argument("invalid stoi argument");
        }
        PushBack(std::make_shared<std::string>("item"));
    }

    bool throwOnRead = false;
    int requests = 0;

private:
    Http::UserSearchParams m_search;
    CompletionCallback m_stored;
};

FakeServerReply TaskTestError(const std::string& error) {
    FakeServerReply reply;
    reply.members = {{"result", "\"false\""}, {"error", "\"" + error + "\""}};
    return reply;
}

class WebApiTaskTest : public ::testing::Test {
protected:
    // Starts the task's request and waits until it completes; the owner's calls.
    std::vector<std::pair<int32_t, int32_t>> Run(TaskTestUserList& task, const std::string& name = "who") {
        std::vector<std::pair<int32_t, int32_t>> calls;
        Http::UserSearchParams search;
        search.userName = name;
        task.RequestList(search, [&calls](int32_t ok, int32_t status) { calls.push_back({ok, status}); });
        m_env.PumpUntil([&] { return task.IsDone() != 0 && !m_env.client->IsBusy(); });
        return calls;
    }
    std::vector<std::string> Endpoints() const {
        std::vector<std::string> endpoints;
        for (const auto& request : m_env.server.Requests()) {
            endpoints.push_back(request.endpoint);
        }
        return endpoints;
    }

    ServerTestEnvironment m_env;
    Velk::Menu::AccessIndicator m_indicator;
};

using TaskTestCalls = std::vector<std::pair<int32_t, int32_t>>;

TEST_F(WebApiTaskTest, SuccessReadsTheServerTimeAndShowsTheIndicatorWhileBusy) {
    m_env.server.SetServerTime(123456);
    TaskTestUserList task;
    Http::UserSearchParams search;
    TaskTestCalls calls;
    task.RequestList(search, [&calls](int32_t ok, int32_t status) { calls.push_back({ok, status}); });
    EXPECT_EQ(task.IsDone(), 0);
    EXPECT_EQ(m_indicator.GetKind(), 3);
    m_env.PumpUntil([&] { return task.IsDone() != 0; });
    EXPECT_EQ(calls, (TaskTestCalls{{1, 200}}));
    EXPECT_EQ(task.GetServerTime(), 123456);
    EXPECT_EQ(task.GetErrorCode(), 0);
    EXPECT_EQ(task.Size(), 1u);
    // Hidden once its minimum time has passed, not at once.
    EXPECT_TRUE(m_indicator.IsShown());
    EXPECT_TRUE(m_indicator.IsHidePending());
}

TEST_F(WebApiTaskTest, BusyClientCompletesAtOnceWithoutAnError) {
    std::optional<Http::Testing::ServerTestReply> other;
    auto callback = m_env.MakeCallback(&other);
    ASSERT_TRUE(m_env.client->Post(2, callback));
    TaskTestUserList task;
    TaskTestCalls calls;
    task.RequestList({}, [&calls](int32_t ok, int32_t status) { calls.push_back({ok, status}); });
    EXPECT_EQ(calls, (TaskTestCalls{{0, 0}}));
    EXPECT_EQ(task.IsDone(), 1);
    EXPECT_EQ(task.GetErrorCode(), 0);
    m_env.PumpUntil([&] { return other.has_value(); });
}

TEST_F(WebApiTaskTest, RequestIdRecoveryPostsRequestDataThenTheSameRequest) {
    m_env.server.Script(TaskTestError("REQUEST_ID_IS_INVALID"));
    TaskTestUserList task;
    const TaskTestCalls calls = Run(task, "again");
    EXPECT_EQ(calls, (TaskTestCalls{{1, 200}}));
    EXPECT_EQ(task.GetErrorCode(), 0);
    EXPECT_EQ(Endpoints(), (std::vector<std::string>{"user/get/list", "request/get/data", "user/get/list"}));
    const auto requests = m_env.server.Requests();
    EXPECT_EQ(requests[2].params.at("user_name"), "again");
    EXPECT_TRUE(requests[2].paramEnciphered);
    // The first read of the list: the resend found the task busy and kept it.
    EXPECT_EQ(task.Size(), 1u);
}

TEST_F(WebApiTaskTest, FailedSaveDataIdRecoveryCompletesWithItsCode) {
    m_env.server.Script(TaskTestError("RETRY_GET_SAVE_DATA_ID"));
    FakeServerReply down;
    down.status = 503;
    m_env.server.Script(down);
    TaskTestUserList task;
    EXPECT_EQ(Run(task), (TaskTestCalls{{0, 503}}));
    EXPECT_EQ(task.GetErrorCode(), -2);
    EXPECT_EQ(Endpoints(), (std::vector<std::string>{"user/get/list", "user/get/save_data_id"}));
}

TEST_F(WebApiTaskTest, AuthenticationErrorRepeatsOnce) {
    m_env.server.Script(TaskTestError("NSA_ID_AUTHENTICATION_ERROR"));
    m_env.server.Script(TaskTestError("NSA_ID_AUTHENTICATION_ERROR"));
    TaskTestUserList twice;
    EXPECT_EQ(Run(twice), (TaskTestCalls{{0, 200}}));
    EXPECT_EQ(twice.GetErrorCode(), -4);
    EXPECT_EQ(m_env.server.RequestCount(), 2u);

    m_env.server.Script(TaskTestError("NSA_ID_AUTHENTICATION_ERROR"));
    TaskTestUserList once;
    EXPECT_EQ(Run(once), (TaskTestCalls{{1, 200}}));
    EXPECT_EQ(once.GetErrorCode(), -4);
    EXPECT_EQ(m_env.server.RequestCount(), 4u);
}

TEST_F(WebApiTaskTest, ErrorTextsAndTheirCodes) {
    struct Case {
        std::string member; // JSON text of "error", "" for none
        int32_t code;
    };
    const Case cases[] = {
        {"\"ERR_SERVER\"", -1},           {"\"err_server\"", -1},          {"7", -1},
        {"", -1},                         {"\"NOW_IN_MAINTENANCE\"", -5},  {"\"APP_REVISION_ERROR\"", -6},
        {"\"INTERNAL_ERROR\"", -7},       {"\"INTERNAL_TIMEOUT\"", -8},    {"\"SOMETHING_ELSE\"", -1},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.member);
        FakeServerReply reply;
        reply.members = {{"result", "\"false\""}};
        if (!test.member.empty()) {
            reply.members["error"] = test.member;
        }
        m_env.server.Script(reply);
        TaskTestUserList task;
        EXPECT_EQ(Run(task), (TaskTestCalls{{0, 200}}));
        EXPECT_EQ(task.GetErrorCode(), test.code);
    }
    // The client's own texts: a time-out reads -8.
    Platform::Http::Harness::SetTimeouts(ServerTestEnvironment::kPatientLimitMs, ServerTestEnvironment::kPatientLimitMs, 100);
    FakeServerReply late;
    late.delayBeforeHeadersMs = 300;
    m_env.server.Script(late);
    TaskTestUserList timedOut;
    EXPECT_EQ(Run(timedOut), (TaskTestCalls{{0, 408}}));
    EXPECT_EQ(timedOut.GetErrorCode(), -8);
}

TEST_F(WebApiTaskTest, ServerTimeOnlyFromAnIntegerWithinInt32) {
    TaskTestUserList task;
    m_env.server.SetServerTime(77);
    Run(task);
    ASSERT_EQ(task.GetServerTime(), 77);
    for (const char* value : {"\"88\"", "88.5", "4294967296", "-2147483649", "null"}) {
        SCOPED_TRACE(value);
        FakeServerReply reply;
        reply.members = {{"server_time", value}};
        m_env.server.Script(reply);
        Run(task);
        EXPECT_EQ(task.GetServerTime(), 77);
    }
    FakeServerReply lowest;
    lowest.members = {{"server_time", "-2147483648"}};
    m_env.server.Script(lowest);
    Run(task);
    EXPECT_EQ(task.GetServerTime(), -2147483647 - 1);
}

TEST_F(WebApiTaskTest, DestroyedTaskIsNotCalledAndTheNextRequestGoesOut) {
    TaskTestCalls calls;
    {
        TaskTestUserList task;
        task.RequestList({}, [&calls](int32_t ok, int32_t status) { calls.push_back({ok, status}); });
    }
    ASSERT_TRUE(m_env.PumpUntil([&] { return !m_env.client->IsBusy(); }));
    EXPECT_TRUE(calls.empty());
    TaskTestUserList next;
    EXPECT_EQ(Run(next), (TaskTestCalls{{1, 200}}));
}

TEST_F(WebApiTaskTest, RecoveriesAreBoundedPerRequest) {
    for (int i = 0; i < 4; ++i) {
        m_env.server.Script(TaskTestError("REQUEST_ID_IS_INVALID"));
        if (i < 3) {
            m_env.server.Script({}); // request/get/data
        }
    }
    TaskTestUserList task;
    Vantor::LogChannelRegistry::GetInstance()->ClearAllHistories();
    EXPECT_EQ(Run(task), (TaskTestCalls{{0, 200}}));
    EXPECT_EQ(task.GetErrorCode(), -3);
    EXPECT_EQ(m_env.server.RequestCount(), 7u);
    EXPECT_TRUE(Vantor::Testing::LogHas("Network", "giving up"));
    // A new request operation may recover again.
    m_env.server.Script(TaskTestError("REQUEST_ID_IS_INVALID"));
    EXPECT_EQ(Run(task), (TaskTestCalls{{1, 200}}));
    EXPECT_EQ(m_env.server.RequestCount(), 10u);
}

TEST_F(WebApiTaskTest, ReaderExceptionCompletesWithFailure) {
    TaskTestUserList task;
    task.throwOnRead = true;
    Vantor::LogChannelRegistry::GetInstance()->ClearAllHistories();
    EXPECT_EQ(Run(task), (TaskTestCalls{{0, 200}}));
    EXPECT_EQ(task.GetErrorCode(), -1);
    EXPECT_TRUE(Vantor::Testing::LogHas("Network", "invalid stoi argument"));
}

TEST_F(WebApiTaskTest, LostRequesterKeyIsRecoveredThroughRequestData) {
    // A task goes away while the server hands out a new session: the client never reads it, so its
    // next request carries the old request id and the server refuses it until request/get/data.
    FakeServerReply issue;
    issue.issueKey = "LLLLLLLLLLLLLLLL";
    issue.issueIv = "VVVVVVVVVVVVVVVV";
    issue.issueRequestId = "rotated";
    issue.members = {{"result", "\"true\""}};
    m_env.server.Script(issue);
    {
        TaskTestUserList lost;
        lost.RequestList({}, nullptr);
    }
    ASSERT_TRUE(m_env.PumpUntil([&] { return !m_env.client->IsBusy(); }));
    m_env.server.SetRequireRequestId(true);
    TaskTestUserList task;
    EXPECT_EQ(Run(task), (TaskTestCalls{{1, 200}}));
    EXPECT_EQ(Endpoints(),
              (std::vector<std::string>{"user/get/list", "user/get/list", "request/get/data", "user/get/list"}));
    EXPECT_EQ(m_env.server.Requests().back().form.at("request_id"), m_env.server.RequestId());
}

TEST(WebApiListTaskTest, ListOperations) {
    WebApiListTask<std::shared_ptr<std::string>> records;
    auto a = std::make_shared<std::string>("a");
    records.PushBackCopy(a);
    records.PushBack(std::make_shared<std::string>("b"));
    records.PushBack(std::make_shared<std::string>("a"));
    records.PushBack(nullptr);
    EXPECT_EQ(records.Size(), 4u);
    EXPECT_EQ(*records.ItemAt(1), "b");
    EXPECT_THROW(records.ItemAt(4), std::out_of_range);
    try {
        records.ItemAtConst(9);
    } catch (const std::out_of_range& error) {
        EXPECT_STREQ(error.what(), "out of range");
    }
    // Remove compares the records pointed to.
    records.Remove(std::make_shared<std::string>("a"));
    EXPECT_EQ(records.Size(), 2u);
    records.Remove(nullptr);
    ASSERT_EQ(records.Size(), 1u);
    EXPECT_EQ(*records.ItemAt(0), "b");

    WebApiListTask<std::string> ids;
    for (const char* id : {"3b", "1a", "2b", "1b", "3a"}) {
        ids.PushBack(id);
    }
    // Stable: equal first characters keep their arrival order.
    ids.Sort([](const std::string& x, const std::string& y) { return x[0] < y[0]; });
    std::vector<std::string> sorted(ids.Begin(), ids.End());
    EXPECT_EQ(sorted, (std::vector<std::string>{"1a", "1b", "2b", "3b", "3a"}));
    EXPECT_EQ(*ids.RBegin(), "3a");
    ids.RemoveIf([](const std::string& id) { return id[1] == 'b'; });
    EXPECT_EQ(ids.Size(), 2u);
    ids.Remove("1a");
    EXPECT_EQ(ids.ItemAt(0), "3a");
    // Reset empties the list only when the task is done.
    ids.Reset();
    EXPECT_TRUE(ids.IsEmpty());
    ids.PushBack("x");
    ids.Reset();
    EXPECT_EQ(ids.Size(), 1u); // busy since the first Reset
}

} // namespace
} // namespace Vantor::Network
