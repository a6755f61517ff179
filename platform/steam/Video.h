#pragma once
// The platform's video interface ("STEAMVIDEO_INTERFACE_V002"): whether the signed-in user is
// broadcasting. The state is free-standing: the harness face sets it; nothing is broadcasting
// until it does. The platform announces a broadcast with callback kBroadcastUploadStart and its end
// with kBroadcastUploadStop (queued through the client like every other callback).

#include <cstdint>

namespace Platform::Steam {

constexpr const char* kVideoInterfaceVersion = "STEAMVIDEO_INTERFACE_V002";
constexpr int32_t kBroadcastUploadStart = 4604; // the user's broadcast upload has started
constexpr int32_t kBroadcastUploadStop = 4605;  // the user's broadcast upload has stopped

// Whether the user is broadcasting; *viewers (when not null) receives the viewer count, 0 while
// not broadcasting. Thread-safe.
bool IsBroadcasting(int32_t* viewers);

namespace Harness {

// Sets the broadcast state (viewers is kept only while broadcasting). Thread-safe.
void SetBroadcasting(bool broadcasting, int32_t viewers);
// Not broadcasting again.
void ResetVideo();

} // namespace Harness

} // namespace Platform::Steam
