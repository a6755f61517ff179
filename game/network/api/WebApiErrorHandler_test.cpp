#include "game/network/api/WebApiErrorHandler.h"

#include "engine/core/LogTestSupport.h"
#include "engine/core/StepState.h"
#include "game/network/api/WebApiTask.h"
#include "game/resource/MessageFile.h"
#include "game/resource/MessageTable.h"
#include "game/resource/MessageWindow.h"
#include "tools/MessageFileWriter.h"

#include <gtest/gtest.h>

namespace Vantor::Network {
namespace {

// A task of the tests' own: each Retry is one more request, which finishes at once with the next
// scripted error code (the last one repeats).
class HandlerTestTask : public WebApiTask {
public:
    explicit HandlerTestTask(std::vector<int32_t> codes) : m_codes(std::move(codes)) { Finish(); }
    void Resend() override {
        ++retries;
        Reset();
        Finish();
    }
    int retries = 0;

private:
    void Finish() {
        m_errorCode = m_codes[std::min(m_next, m_codes.size() - 1)];
        ++m_next;
        Complete(m_errorCode == 0 ? 1 : 0, 200);
    }
    std::vector<int32_t> m_codes;
    size_t m_next = 0;
};

// A window whose buttons need no layout animations.
class HandlerTestWindow : public Velk::MessageWindow {
protected:
    Velk::LayoutAnimHandle CreateButtonAnim(int32_t) override { return 0; }
};

class WebApiErrorHandlerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::Velk::Tools::MessageFileWriter writer;
        for (int i = 0; i < 4; ++i) {
            writer.Add("MSG" + std::to_string(i), "connect text " + std::to_string(i));
        }
        std::string error;
        ASSERT_TRUE(writer.Build(&m_image, &error)) << error;
        Velk::MessageTable& table = Velk::MessageTable::GetInstance();
        table.LoadAll(0);
        std::optional<Velk::MessageFile> file = Velk::MessageFile::Open(m_image.data(), m_image.size());
        ASSERT_TRUE(file.has_value());
        table.SetFile(WebApiErrorHandler::kMessageFile, &*file);
        Velk::MessageWindow::SetShared(&m_window, nullptr);
    }
    void TearDown() override { Velk::MessageWindow::SetShared(nullptr, nullptr); }

    // Updates until the handler leaves the step or n frames have passed; the frames used.
    int UpdateWhile(int32_t step, int limit = 1000) {
        int frames = 0;
        while (m_handler.GetStep() == step && frames < limit) {
            m_handler.Update();
            ++frames;
        }
        return frames;
    }
    // The player confirms the message.
    void Confirm() {
        m_window.selected = 0;
        m_window.Close();
        m_window.Update();
    }

    std::vector<uint8_t> m_image;
    HandlerTestWindow m_window;
    WebApiErrorHandler m_handler;
};

TEST_F(WebApiErrorHandlerTest, FailingTaskIsRepeatedThreeTimes60FramesApartThenMessage2) {
    auto task = std::make_shared<HandlerTestTask>(std::vector<int32_t>{-1});
    m_handler.Start(task);
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE(round);
        m_handler.Update();
        ASSERT_EQ(m_handler.GetStep(), WebApiErrorHandler::kStepWait);
        EXPECT_EQ(m_handler.GetRetryCount(), round);
        // 60 frames of waiting, then the repeat on the frame that finds the counter at 60.
        EXPECT_EQ(UpdateWhile(WebApiErrorHandler::kStepWait), 61);
        EXPECT_EQ(task->retries, round);
        ASSERT_EQ(m_handler.GetStep(), WebApiErrorHandler::kStepRepeat);
        m_handler.Update();
        ASSERT_EQ(m_handler.GetStep(), WebApiErrorHandler::kStepCheck);
    }
    m_handler.Update();
    EXPECT_EQ(m_handler.GetStep(), WebApiErrorHandler::kStepMessage);
    EXPECT_EQ(task->retries, 3);
    EXPECT_TRUE(m_window.IsBusy());
    EXPECT_EQ(m_window.style, 0);
    EXPECT_EQ(m_window.GetTextStyle(), 8);
    EXPECT_EQ(m_window.GetDuration(), 15);
    EXPECT_EQ(m_handler.GetErrorCode(), -1);
    // The window closed with another button does not end the message.
    m_window.selected = -1;
    m_window.Close();
    m_window.Update();
    m_handler.Update();
    EXPECT_EQ(m_handler.GetStep(), WebApiErrorHandler::kStepMessage);
    Confirm();
    m_handler.Update();
    EXPECT_TRUE(m_handler.IsIdle());
}

TEST_F(WebApiErrorHandlerTest, CodesWithTheirOwnMessageShowItAtOnce) {
    struct Case {
        int32_t code;
        int32_t message;
    };
    for (const Case& test : {Case{-5, 3}, Case{-6, 1}, Case{-8, 2}}) {
        SCOPED_TRACE(test.code);
        auto task = std::make_shared<HandlerTestTask>(std::vector<int32_t>{test.code});
        m_handler.Start(task);
        m_handler.Update();
        EXPECT_EQ(m_handler.GetStep(), WebApiErrorHandler::kStepMessage);
        EXPECT_EQ(task->retries, 0);
        EXPECT_TRUE(m_window.IsBusy());
        Confirm();
        m_handler.Update();
        EXPECT_TRUE(m_handler.IsIdle());
    }
}

TEST_F(WebApiErrorHandlerTest, SuccessOrABusyRefusalGoesIdle) {
    auto succeeds = std::make_shared<HandlerTestTask>(std::vector<int32_t>{-7, 0});
    m_handler.Start(succeeds);
    m_handler.Update();
    UpdateWhile(WebApiErrorHandler::kStepWait);
    m_handler.Update();
    m_handler.Update();
    EXPECT_TRUE(m_handler.IsIdle());
    EXPECT_EQ(succeeds->retries, 1);
    EXPECT_EQ(m_handler.GetErrorCode(), 0);

    auto refused = std::make_shared<HandlerTestTask>(std::vector<int32_t>{0});
    m_handler.Start(refused);
    EXPECT_FALSE(m_handler.IsIdle());
    m_handler.Update();
    EXPECT_TRUE(m_handler.IsIdle());
}

TEST_F(WebApiErrorHandlerTest, StartRestartsAndResetsALinkedStep) {
    auto parent = std::make_shared<StepState>();
    m_handler.GetStepState()->link = parent;
    parent->baseStep = 0;
    parent->currentStep = 5;
    auto task = std::make_shared<HandlerTestTask>(std::vector<int32_t>{-1});
    m_handler.Start(task);
    m_handler.Update();
    UpdateWhile(WebApiErrorHandler::kStepWait);
    EXPECT_EQ(parent->currentStep, 0);
    m_handler.Start(task);
    EXPECT_EQ(m_handler.GetStep(), WebApiErrorHandler::kStepCheck);
    EXPECT_EQ(m_handler.GetRetryCount(), 0);
}

TEST_F(WebApiErrorHandlerTest, WithoutAMessageWindowTheHandlerGoesIdle) {
    Velk::MessageWindow::SetShared(nullptr, nullptr);
    Vantor::LogChannelRegistry::GetInstance()->ClearAllHistories();
    auto task = std::make_shared<HandlerTestTask>(std::vector<int32_t>{-5});
    m_handler.Start(task);
    m_handler.Update();
    EXPECT_TRUE(m_handler.IsIdle());
    EXPECT_TRUE(Vantor::Testing::LogHas("Network", "message 3 not shown"));
}

TEST_F(WebApiErrorHandlerTest, LayersAndDefaults) {
    EXPECT_EQ(m_handler.GetDrawLayer(), 4);
    EXPECT_EQ(m_handler.GetWindowLayer(), 5);
    EXPECT_TRUE(m_handler.IsIdle());
    EXPECT_EQ(m_handler.GetErrorCode(), 0);
    m_handler.SetLayers(7, 9);
    EXPECT_EQ(m_handler.GetDrawLayer(), 7);
    EXPECT_EQ(m_handler.GetWindowLayer(), 9);
}

} // namespace
} // namespace Vantor::Network
