#include "game/network/api/WebApiErrorHandler.h"

#include "engine/core/Log.h"
#include "engine/core/StepState.h"
#include "game/network/api/WebApiTask.h"
#include "game/resource/MessageTable.h"
#include "game/resource/MessageWindow.h"

namespace Vantor::Network {

WebApiErrorHandler::WebApiErrorHandler() : m_step(StepState::Create()) {
    if (m_step == nullptr) {
        m_step = std::make_shared<StepState>();
    }
}

WebApiErrorHandler::~WebApiErrorHandler() {
    m_task.reset();
    m_step.reset();
}

void WebApiErrorHandler::Start(std::shared_ptr<WebApiTask> task) {
    m_retryCount = 0;
    m_task = std::move(task);
    m_step->SetStep(kStepCheck);
}

bool WebApiErrorHandler::IsIdle() const {
    return m_step->currentStep == kStepIdle;
}

int32_t WebApiErrorHandler::GetStep() const {
    return m_step->currentStep;
}

int32_t WebApiErrorHandler::GetErrorCode() const {
    return m_task != nullptr ? m_task->GetErrorCode() : 0;
}

void WebApiErrorHandler::SetLayers(int32_t drawLayer, int32_t windowLayer) {
    m_drawLayer = drawLayer;
    m_windowLayer = windowLayer;
}

void WebApiErrorHandler::ShowMessage(int32_t message) {
    Velk::MessageWindow* window = Velk::MessageWindow::GetCommon();
    if (window == nullptr) {
        LogPrint("Network", "network error message %d not shown: no message window", message);
        m_step->SetStep(kStepIdle);
        return;
    }
    window->SetText(Velk::MessageTable::GetInstance().GetText(message, kMessageFile), kMessageStyle, true);
    window->Open(kWindowLayout, m_windowLayer, kWindowSeconds, kWindowBackground);
    m_step->SetStep(kStepMessage);
}

void WebApiErrorHandler::Update() {
    switch (m_step->currentStep) {
    case kStepCheck: {
        const int32_t code = GetErrorCode();
        if (m_task == nullptr || code == WebApiTask::kNoError) {
            m_step->SetStep(kStepIdle);
        } else if (code == WebApiTask::kErrorTimeout) {
            ShowMessage(2);
        } else if (code == WebApiTask::kErrorAppRevision) {
            ShowMessage(1);
        } else if (code == WebApiTask::kErrorMaintenance) {
            ShowMessage(3);
        } else if (m_retryCount < kMaxRetries) {
            ++m_retryCount;
            m_waitCounter = 0;
            m_step->SetStep(kStepWait);
        } else {
            ShowMessage(2);
        }
        break;
    }
    case kStepWait:
        if (m_waitCounter++ >= kWaitFrames) {
            m_step->SetStep(kStepRepeat);
            m_task->Retry();
        }
        break;
    case kStepRepeat:
        if (m_task->IsDone() != 0) {
            m_step->SetStep(kStepCheck);
        }
        break;
    case kStepMessage: {
        const Velk::MessageWindow* window = Velk::MessageWindow::GetCommon();
        if (window == nullptr) {
            LogPrint("Network", "network error message window gone");
            m_step->SetStep(kStepIdle);
        } else if (window->IsClosed() && window->GetChosenButton() == kConfirmButton) {
            m_step->SetStep(kStepIdle);
        }
        break;
    }
    default:
        break;
    }
}

void WebApiErrorHandler::Draw(Kestra::EmDrawContext& context, int32_t layer) {
    if (layer != m_drawLayer) {
        return;
    }
    if (Velk::MessageWindow* window = Velk::MessageWindow::GetCommon()) {
        window->Draw(context);
    }
}

} // namespace Vantor::Network
