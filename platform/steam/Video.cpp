#include "platform/steam/Video.h"

#include <mutex>

namespace Platform::Steam {

namespace {

struct BroadcastState {
    std::mutex mutex;
    bool broadcasting = false;
    int32_t viewers = 0;
};

BroadcastState& Broadcast() {
    static BroadcastState state;
    return state;
}

} // namespace

bool IsBroadcasting(int32_t* viewers) {
    BroadcastState& state = Broadcast();
    std::lock_guard<std::mutex> lock(state.mutex);
    if (viewers != nullptr) {
        *viewers = state.broadcasting ? state.viewers : 0;
    }
    return state.broadcasting;
}

namespace Harness {

void SetBroadcasting(bool broadcasting, int32_t viewers) {
    BroadcastState& state = Broadcast();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.broadcasting = broadcasting;
    state.viewers = broadcasting ? viewers : 0;
}

void ResetVideo() {
    SetBroadcasting(false, 0);
}

} // namespace Harness

} // namespace Platform::Steam
