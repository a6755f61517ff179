#pragma once
// Types shared by the pad layer's interfaces: result codes, GUIDs and the reference-counted base
// of the DirectInput and device-query objects.

#include <array>
#include <atomic>
#include <cstdint>

namespace Platform::Pad {

// Results of DirectInput, COM and device-query calls: negative values are failures.
using HResult = int32_t;

namespace PadResult {
constexpr HResult kOk = 0;
constexpr HResult kFalse = 1;           // succeeded without doing anything ("no effect")
constexpr HResult kDownloadSkipped = 3; // effect parameters kept, not sent to the device
constexpr HResult kNotImplemented = static_cast<HResult>(0x80004001);
constexpr HResult kNoInterface = static_cast<HResult>(0x80004002);
constexpr HResult kGeneric = static_cast<HResult>(0x80004005);
constexpr HResult kObjectNotFound = static_cast<HResult>(0x80070002);
constexpr HResult kOtherAppHasPriority = static_cast<HResult>(0x80070005);
constexpr HResult kNotAcquired = static_cast<HResult>(0x8007000C);
constexpr HResult kOutOfMemory = static_cast<HResult>(0x8007000E);
constexpr HResult kNotInitialized = static_cast<HResult>(0x80070015);
constexpr HResult kInputLost = static_cast<HResult>(0x8007001E);
constexpr HResult kInvalidParam = static_cast<HResult>(0x80070057);
constexpr HResult kAcquired = static_cast<HResult>(0x800700AA);
constexpr HResult kOldVersion = static_cast<HResult>(0x8007047E);
constexpr HResult kBetaVersion = static_cast<HResult>(0x80070481);
constexpr HResult kChangedMode = static_cast<HResult>(0x80010106); // COM already set up another way
constexpr HResult kDeviceNotRegistered = static_cast<HResult>(0x80040154);
constexpr HResult kNotExclusiveAcquired = static_cast<HResult>(0x80040205);
constexpr HResult kUnplugged = static_cast<HResult>(0x80040209);
constexpr HResult kComNotInitialized = static_cast<HResult>(0x800401F0);
constexpr HResult kQueryFailed = static_cast<HResult>(0x80041001);
constexpr HResult kQueryNotFound = static_cast<HResult>(0x80041002);
constexpr HResult kQueryInvalidNamespace = static_cast<HResult>(0x8004100E);
constexpr HResult kQueryInvalidClass = static_cast<HResult>(0x80041010);
constexpr HResult kQueryTimedOut = 0x00040004;
} // namespace PadResult

inline bool Succeeded(HResult result) {
    return result >= 0;
}

struct Guid {
    uint32_t data1 = 0;
    uint16_t data2 = 0;
    uint16_t data3 = 0;
    std::array<uint8_t, 8> data4{};
};
static_assert(sizeof(Guid) == 16);

inline bool operator==(const Guid& a, const Guid& b) {
    return a.data1 == b.data1 && a.data2 == b.data2 && a.data3 == b.data3 && a.data4 == b.data4;
}

// The product GUID of a USB/HID device: product id in the high 16 bits of data1, vendor id in the
// low 16 bits, then the fixed tail "0000-0000-0000-504944564944".
Guid MakeProductGuid(uint16_t vendorId, uint16_t productId);

// A reference-counted object of the layer. Created with one reference; Release destroys it when
// the last one goes. AddRef and Release may be called from any thread.
class PadObject {
public:
    PadObject(const PadObject&) = delete;
    PadObject& operator=(const PadObject&) = delete;

    uint32_t AddRef();
    // Returns the remaining count; the caller must not use the object after its last reference.
    uint32_t Release();

protected:
    PadObject();
    virtual ~PadObject();

private:
    std::atomic<uint32_t> m_references{1};
};

} // namespace Platform::Pad
