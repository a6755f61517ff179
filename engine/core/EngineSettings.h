#pragma once
// The engine's settings in the configuration tree: the keys the application declares (with kind,
// bounds and default), their reading into the display settings and the device creation parameters,
// and the frame-rate request. All functions run on the main thread, like the profile they use.

#include "engine/core/DisplaySettings.h"

#include <cstdint>
#include <string>

namespace Vantor {

class Profile;

// The three folders the configuration file can be rooted in ("Boot", "Current", "AppLocal"), each a
// UTF-8 text ending with a backslash, as the system helpers return them.
struct ProfileRootFolders {
    std::string programFolder;
    std::string currentFolder;
    std::string localAppDataFolder;
};

// Declares the base application's keys in declaration order; a key that exists is created anew
// (losing its earlier value).
void DeclareEngineSettings(Profile& profile);

// Declares the Windows application's keys after the base ones, then overwrites three base defaults
// (800 x 600, windowed). processAffinityMask gives "System/Job/AffinityMask" and the processor count
// that bounds "System/Job/ConcurrencyLevel"; "System/Profile/RootDir" gets its names here.
void DeclareWindowsSettings(Profile& profile, const ProfileRootFolders& folders, uint64_t processAffinityMask);

// The processors the process may run on, from the operating system; 0 when it cannot be read.
uint64_t ReadProcessAffinityMask();

// Number of processors in an affinity mask (its set bits).
int32_t CountProcessors(uint64_t affinityMask);

// The base reading of the settings into the display settings: anti-aliasing, rates and vsync, drop
// frame count, the first display, scaling, gamma, vsync threshold, full-screen mode, the explicit
// resolution flag and, with "Graphics/MultiDisplay" set, displays 1 to 3. Fields it has no key for
// keep their values. A rate key whose value is outside the rate table leaves that rate unchanged.
void ReadDisplaySettings(Profile& profile, DisplaySettings& settings);

// The parameters the graphics device is created with, from the profile. Constant-buffer sizes and
// counts beyond the 16-bit range are clamped into it.
DeviceCreateParams BuildDeviceCreateParams(Profile& profile);

// The key of one constant-buffer field: bufferName ("VSCB0" ... "PSCB7") put into the pattern
// "Graphics/CBufferLayout/*****/", followed by field ("Size" or "BufferCount").
std::string MakeConstantBufferKey(const char* bufferName, const char* field);

// Sets the update and render rate from the rate table and vsync, and marks the rates changed.
// Returns false and changes nothing when either index is outside the table (0 to 2); the caller
// marks its settings changed only on true.
bool SetFrameRates(DisplaySettings& settings, const FrameRates& rates);

// Update sub-steps per rendered frame: update rate / render rate when both are positive whole
// numbers, the update rate is the larger and the quotient is whole; otherwise 1.
int32_t GetSubStepsPerFrame(float updateRate, float renderRate);

} // namespace Vantor
