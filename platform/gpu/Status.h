#pragma once
// Result codes of the gpu layer. The values are those the Windows graphics interfaces return, so
// code that maps them (to engine error codes, to "device lost") keeps its meaning.

#include <cstdint>

namespace Platform::Gpu {

enum class Status : int32_t {
    Ok = 0,                                                       // S_OK
    False = 1,                                                    // S_FALSE: valid, nothing made / not ready
    Occluded = 0x087A0001,                                        // DXGI_STATUS_OCCLUDED (success code)
    NotImplemented = static_cast<int32_t>(0x80004001),            // E_NOTIMPL
    NoInterface = static_cast<int32_t>(0x80004002),               // E_NOINTERFACE
    Fail = static_cast<int32_t>(0x80004005),                      // E_FAIL
    OutOfMemory = static_cast<int32_t>(0x8007000E),               // E_OUTOFMEMORY
    InvalidArg = static_cast<int32_t>(0x80070057),                // E_INVALIDARG
    InvalidData = static_cast<int32_t>(0x8007000D),               // ERROR_INVALID_DATA
    HandleEof = static_cast<int32_t>(0x80070026),                 // ERROR_HANDLE_EOF
    NotSupported = static_cast<int32_t>(0x80070032),              // ERROR_NOT_SUPPORTED
    FileTooLarge = static_cast<int32_t>(0x800700DF),              // ERROR_FILE_TOO_LARGE
    ArithmeticOverflow = static_cast<int32_t>(0x80070216),        // ERROR_ARITHMETIC_OVERFLOW
    Unexpected = static_cast<int32_t>(0x8000FFFF),                // E_UNEXPECTED
    InvalidCall = static_cast<int32_t>(0x887A0001),               // DXGI_ERROR_INVALID_CALL
    NotFound = static_cast<int32_t>(0x887A0002),                  // DXGI_ERROR_NOT_FOUND
    MoreData = static_cast<int32_t>(0x887A0003),                  // DXGI_ERROR_MORE_DATA
    Unsupported = static_cast<int32_t>(0x887A0004),               // DXGI_ERROR_UNSUPPORTED
    DeviceRemoved = static_cast<int32_t>(0x887A0005),             // DXGI_ERROR_DEVICE_REMOVED
    DeviceHung = static_cast<int32_t>(0x887A0006),                // DXGI_ERROR_DEVICE_HUNG
    DeviceReset = static_cast<int32_t>(0x887A0007),               // DXGI_ERROR_DEVICE_RESET
    WasStillDrawing = static_cast<int32_t>(0x887A000A),           // DXGI_ERROR_WAS_STILL_DRAWING
    DriverInternalError = static_cast<int32_t>(0x887A0020),       // DXGI_ERROR_DRIVER_INTERNAL_ERROR
    NotCurrentlyAvailable = static_cast<int32_t>(0x887A0022),     // DXGI_ERROR_NOT_CURRENTLY_AVAILABLE
    SdkComponentMissing = static_cast<int32_t>(0x887A002D),       // DXGI_ERROR_SDK_COMPONENT_MISSING
    TooManyUniqueStateObjects = static_cast<int32_t>(0x887C0001), // D3D11_ERROR_TOO_MANY_UNIQUE_STATE_OBJECTS
};

// A status is a success when its top bit is clear (S_FALSE and the occluded status included).
constexpr bool Succeeded(Status status) {
    return static_cast<int32_t>(status) >= 0;
}
constexpr bool Failed(Status status) {
    return static_cast<int32_t>(status) < 0;
}

} // namespace Platform::Gpu
