#pragma once
// Controller vibration: the VibrationManager mixes the game's vibration requests into one strength
// for the game pad, once per frame. Main thread only.

#include <cstdint>
#include <deque>

namespace Vantor::Velk {

struct VibrationRequest {
    float strength = 0.0f;
    int32_t framesLeft = 0;
    int32_t id = 0;        // 0 for anonymous requests
    uint8_t unscaled = 0;  // when set, the strength is sent without the strength scale
};

// The pad side the manager drives; the game root supplies it.
class VibrationOutput {
public:
    virtual ~VibrationOutput() = default;
    // A setting switch of the pad input device.
    virtual void SetPadSetting(int32_t setting, int32_t value) = 0;
    // Clamps the strength to 0..1 and sets both motors of the assigned pad to it; nothing when no
    // pad is assigned.
    virtual void SetPadVibration(float strength) = 0;
};

class VibrationManager {
public:
    static constexpr int32_t kMaxStartedRequests = 10;
    static constexpr int32_t kKeepFrames = 3;
    static constexpr float kKeepStartSeconds = 0.05f;
    static constexpr int32_t kTestFrames = 20;
    static constexpr float kLevelStep = 0.3f;
    static constexpr uint8_t kMaxLevel = 3;

    // Becomes the process-wide instance. The strength scale comes from the vibration level of the
    // common save block (the default level when none exists); then the pad device's settings 0
    // and 8 are switched on. The output is not owned and must outlive the manager; null sends
    // nothing.
    explicit VibrationManager(VibrationOutput* output);
    // Clears the process-wide instance when it is this object.
    ~VibrationManager();
    VibrationManager(const VibrationManager&) = delete;
    VibrationManager& operator=(const VibrationManager&) = delete;

    // The process-wide instance, or null.
    static VibrationManager* GetInstance();

    // Appends a request of that strength lasting seconds × 60 frames (truncated) under a new id,
    // which it returns (never 0). When more than 10 requests are held the oldest is dropped.
    int32_t Start(float strength, float seconds);
    // Id 0: starts a new request of 0.05 seconds and returns its id. Otherwise the newest request
    // with that id gets the strength and 3 frames left, or, when none has it, a request (strength,
    // 3 frames, that id) is appended; returns the id.
    int32_t Keep(int32_t id, float strength);
    // Removes every request with that id; 0 does nothing.
    void Stop(int32_t id);
    // Drops every pending request, anonymous ones included; the output is left as it is.
    void DropAll() { m_requests.clear(); }
    // Replaces every request by one test request of min(level, 3) × 0.3 for 20 frames, sent
    // without the scale. The scale itself is not changed.
    void SetLevel(uint8_t level);
    // Once per frame: counts the requests down (a request with no frames left is removed), takes
    // the strongest (the older one on a tie) and sends it when it differs from the current output.
    void Update();

    // The id handed out after lastId: lastId + 1 with 32-bit wrapping, skipping 0.
    static int32_t NextId(int32_t lastId);

    // The strength that was last sent before scaling (0 at start).
    float GetCurrentOutput() const { return m_currentOutput; }
    int32_t GetLastId() const { return m_lastId; }
    const std::deque<VibrationRequest>& Requests() const { return m_requests; }

    // Vibration level × 0.3; the options screen rewrites it when the setting changes.
    float strengthScale = 0.0f;

private:
    VibrationOutput* m_output; // not owned
    float m_currentOutput = 0.0f;
    int32_t m_lastId = 0;
    std::deque<VibrationRequest> m_requests; // oldest first
};

} // namespace Vantor::Velk
