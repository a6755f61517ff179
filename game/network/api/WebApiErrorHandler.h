#pragma once
// The menus' retry and error-text step object: started on a finished task, it repeats a failed request
// up to three times, 60 frames apart, and shows the network error message of message file 28
// ("msg_connect") in the common message window: message 1 for -6, 2 for -8 and when the repetitions
// are used up, 3 for -5. Steps: 0 idle, 1 check, 2 wait, 3 wait for the repeated request, 4 message
// shown (ends when the window has closed with the confirming button, code 2). Without a common
// message window the message number is logged and the handler goes idle. Main thread only.

#include <cstdint>
#include <memory>

namespace Vantor {
struct StepState;
namespace Kestra {
class EmDrawContext;
} // namespace Kestra
} // namespace Vantor

namespace Vantor::Network {

class WebApiTask;

class WebApiErrorHandler {
public:
    static constexpr int32_t kStepIdle = 0;
    static constexpr int32_t kStepCheck = 1;
    static constexpr int32_t kStepWait = 2;
    static constexpr int32_t kStepRepeat = 3;
    static constexpr int32_t kStepMessage = 4;
    static constexpr int32_t kMaxRetries = 3;
    static constexpr int32_t kWaitFrames = 60;
    static constexpr int32_t kMessageFile = 28;
    static constexpr int32_t kMessageStyle = 8;
    static constexpr int32_t kWindowLayout = 0;
    static constexpr float kWindowSeconds = 0.25f;
    static constexpr uint32_t kWindowBackground = 0x4F000000u;
    static constexpr int32_t kConfirmButton = 2;

    WebApiErrorHandler();
    virtual ~WebApiErrorHandler();
    WebApiErrorHandler(const WebApiErrorHandler&) = delete;
    WebApiErrorHandler& operator=(const WebApiErrorHandler&) = delete;

    // Watches the finished task: retry count 0, step 1.
    virtual void Start(std::shared_ptr<WebApiTask> task);
    virtual bool IsIdle() const;
    virtual void Update();
    // Draws the common message window when layer is the handler's draw layer.
    virtual void Draw(Kestra::EmDrawContext& context, int32_t layer);
    // The watched task's error code (0 without a task).
    virtual int32_t GetErrorCode() const;
    virtual void SetLayers(int32_t drawLayer, int32_t windowLayer);

    int32_t GetStep() const;
    // The step holder, for a parent to link.
    const std::shared_ptr<StepState>& GetStepState() const { return m_step; }
    int32_t GetRetryCount() const { return m_retryCount; }
    int32_t GetDrawLayer() const { return m_drawLayer; }
    int32_t GetWindowLayer() const { return m_windowLayer; }

private:
    void ShowMessage(int32_t message);

    std::shared_ptr<StepState> m_step;
    std::shared_ptr<WebApiTask> m_task;
    int32_t m_waitCounter = 0;
    int32_t m_retryCount = 0;
    int32_t m_drawLayer = 4;
    int32_t m_windowLayer = 5;
};

} // namespace Vantor::Network
