#pragma once
// For tests only: a concrete graphics device without a graphics API. It leaves everything the base
// class owns (settings validation, display modes, caps, packet tables, callbacks, lock) to the base
// and answers the platform operations trivially, so tests can show the base behaviour on its own.

#include "engine/graphics/GraphicsDevice.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace Vantor {

class TestGraphicsDevice : public GraphicsDevice {
public:
    // Keeps the parameters; the caps report outputCount outputs. Always 0.
    int32_t Create(const DeviceCreateParams& params) override {
        m_params = params;
        m_caps.deviceType = params.deviceType;
        m_caps.outputCount = outputCount;
        return 0;
    }
    // Running from here on.
    int32_t Initialize() override {
        m_state = State::Running;
        return 0;
    }
    void ExecuteFrame() override {}
    // Counts sub-steps like a device: the last one of a frame ends a pending reset.
    int32_t EndSubStep(float) override {
        if (++m_subStep >= m_stepsPerFrame) {
            m_subStep = 0;
            if (m_state == State::ResetDone) {
                m_state = State::Running;
            }
        }
        return 0;
    }
    int32_t IsResetReady() override { return m_state == State::ResetPending ? 1 : 0; }
    int32_t Reset() override {
        m_state = State::ResetDone;
        return 0;
    }
    void* GetDisplayColorTarget(int32_t) override { return nullptr; }
    void* GetDisplayDepthTarget(int32_t) override { return nullptr; }
    void SetWindow(int32_t, void*) override {}
    void SetExternalTargets(uint64_t, uint64_t) override {}
    void Shutdown() override { m_state = State::NotRunning; }

    // Test controls over the base's own data.
    void SetDesktopMode(const DisplayMode& mode) { m_desktopMode = mode; }
    void SetGpuFrameTime(float seconds) { m_gpuFrameTime = seconds; }
    void SetState(State state) { m_state = state; }
    // Binds fn as the execute handler of an opcode (as a concrete device does for its packets).
    void SetHandler(int32_t opcode, std::function<void(const uint64_t*)> fn) {
        SetExecuteHandler(opcode, std::make_unique<FunctionHandler>(std::move(fn)));
    }
    // Moves the walk on to another packet (what a Link handler does).
    void JumpTo(const uint64_t* packet) { GetCursor().packet = packet; }

    int32_t outputCount = 1;
    // What the base asked of the concrete device, in order: "apply" and "reset".
    std::vector<std::string> stateCalls;

protected:
    void ApplyPendingState() override { stateCalls.push_back("apply"); }
    void ResetStateTracking() override { stateCalls.push_back("reset"); }

private:
    class FunctionHandler final : public PacketHandler {
    public:
        explicit FunctionHandler(std::function<void(const uint64_t*)> fn) : m_fn(std::move(fn)) {}
        void Handle(const uint64_t* packet) override { m_fn(packet); }

    private:
        std::function<void(const uint64_t*)> m_fn;
    };
};

} // namespace Vantor
