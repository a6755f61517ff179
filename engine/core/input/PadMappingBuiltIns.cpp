#include "engine/core/input/PadMapping.h"

#include <array>
#include <initializer_list>

namespace Vantor {
namespace {

using Axes = std::array<PadAxisMapping, kPadAxisCount>;
using HighButtons = std::array<uint8_t, 16>; // bytes 16 to 31 of a button map

constexpr HighButtons kIdentityHigh = {16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31};
constexpr HighButtons kPlayStationHigh = {19, 17, 16, 18, 26, 27, 20, 21, 23, 22, 24, 25, 28, 29, 30, 31};
constexpr HighButtons kDualShock4High = {18, 16, 17, 19, 20, 21, 26, 27, 22, 23, 24, 25, 28, 29, 30, 31};
constexpr HighButtons kGenericHigh = {19, 17, 16, 18, 20, 21, 26, 27, 22, 23, 24, 25, 28, 29, 30, 31};
constexpr HighButtons kStraightHigh = {16, 17, 18, 19, 20, 21, 26, 27, 22, 23, 24, 25, 28, 29, 30, 31};
constexpr HighButtons kArcadeHigh = {16, 17, 27, 18, 19, 26, 20, 21, 23, 26, 27, 25, 28, 29, 30, 31};

PadMapping Make(const Axes& axes, const HighButtons& high) {
    PadMapping mapping = PadMapping::Identity();
    mapping.axes = axes;
    for (size_t b = 0; b < high.size(); ++b) {
        mapping.buttonMap[16 + b] = high[b];
    }
    return mapping;
}

// The common DirectInput layout: X and Y (inverted) the left stick, Z the right stick X,
// X and Y rotation the triggers, Z rotation the right stick Y (inverted).
Axes DirectSticks(int32_t stickDeadZone) {
    return {PadAxisMapping{0, 0, 32767, stickDeadZone},
            PadAxisMapping{1, 0, -32767, stickDeadZone},
            PadAxisMapping{3, 0, 32767, stickDeadZone},
            PadAxisMapping{2, 0, 32767, 0},
            PadAxisMapping{5, 0, 32767, 0},
            PadAxisMapping{4, 0, -32767, stickDeadZone}};
}

std::array<PadMappingRow, 18> BuildRows() {
    const Axes xinput = {PadAxisMapping{0, 0, 32767, 7849}, PadAxisMapping{1, 0, 32767, 7849},
                         PadAxisMapping{2, 0, 255, 0},      PadAxisMapping{3, 0, 32767, 8689},
                         PadAxisMapping{4, 0, 32767, 8689}, PadAxisMapping{5, 0, 255, 0}};
    const Axes xinputDirect = {PadAxisMapping{0, 0, 32767, 7849},  PadAxisMapping{1, 0, -32767, 7849},
                               PadAxisMapping{2, 0, 32767, 0},     PadAxisMapping{3, 0, 32767, 8689},
                               PadAxisMapping{4, 0, -32767, 8689}, PadAxisMapping{5, 0, 32767, 0}};
    const Axes dualShock3 = {PadAxisMapping{0, 0, 32767, 1500},    PadAxisMapping{1, 0, -32767, 1500},
                             PadAxisMapping{3, 0, 32767, 1500},    PadAxisMapping{2, -32767, -65535, 0},
                             PadAxisMapping{5, -32767, -65535, 0}, PadAxisMapping{4, 0, -32767, 1500}};
    const Axes dualShock4 = {PadAxisMapping{0, 0, 32767, 1500},  PadAxisMapping{1, 0, -32767, 1500},
                             PadAxisMapping{3, 0, 32767, 1500},  PadAxisMapping{2, 32768, 65535, 0},
                             PadAxisMapping{5, 32768, 65535, 0}, PadAxisMapping{4, 0, -32767, 1500}};
    const Axes swappedRight = {PadAxisMapping{0, 0, 32767, 6554},  PadAxisMapping{1, 0, -32767, 6554},
                               PadAxisMapping{4, 0, -32767, 6554}, PadAxisMapping{2, 0, 32767, 0},
                               PadAxisMapping{5, 0, 32767, 0},     PadAxisMapping{3, 0, 32767, 6554}};
    const Axes swappedTriggers = {PadAxisMapping{0, 0, 32767, 8000}, PadAxisMapping{1, 0, -32767, 8000},
                                  PadAxisMapping{3, 0, 32767, 8000}, PadAxisMapping{5, 0, 32767, 0},
                                  PadAxisMapping{2, 0, 32767, 0},    PadAxisMapping{4, 0, -32767, 8000}};
    const Axes arcade = {PadAxisMapping{0, 0, 32767, 0}, PadAxisMapping{1, 0, -32767, 0},
                         PadAxisMapping{3, 0, 32767, 0}, PadAxisMapping{5, 0, 32767, 0},
                         PadAxisMapping{2, 0, 32767, 0}, PadAxisMapping{4, 0, 32767, 0}};

    return {{
        {"XInput Device", Make(xinput, kIdentityHigh)},
        {"028E045E-0000-0000-0000-504944564944", Make(xinputDirect, kIdentityHigh)},
        {"0268054C-0000-0000-0000-504944564944", Make(dualShock3, kPlayStationHigh)},
        {"05C4054C-0000-0000-0000-504944564944", Make(dualShock4, kDualShock4High)},
        {"C216046D-0000-0000-0000-504944564944", Make(DirectSticks(6554), kDualShock4High)},
        {"C218046D-0000-0000-0000-504944564944", Make(DirectSticks(1000), kDualShock4High)},
        {"C219046D-0000-0000-0000-504944564944", Make(DirectSticks(1500), kDualShock4High)},
        {"C216046D-0000-0000-0000-504944564944", Make(DirectSticks(2000), kDualShock4High)},
        {"00060079-0000-0000-0000-504944564944", Make(DirectSticks(6554), kGenericHigh)},
        {"00120E8F-0000-0000-0000-504944564944", Make(DirectSticks(6554), kGenericHigh)},
        {"00030810-0000-0000-0000-504944564944", Make(swappedRight, kGenericHigh)},
        {"43200C45-0000-0000-0000-504944564944", Make(DirectSticks(6554), kStraightHigh)},
        {"00020079-0000-0000-0000-504944564944", Make(DirectSticks(6554), kGenericHigh)},
        {"011E0411-0000-0000-0000-504944564944", Make(DirectSticks(0), kIdentityHigh)},
        {"88880925-0000-0000-0000-504944564944", Make(swappedTriggers, kPlayStationHigh)},
        {"18020925-0000-0000-0000-504944564944", Make(swappedTriggers, kPlayStationHigh)},
        {"106505E3-0000-0000-0000-504944564944", Make(swappedTriggers, kPlayStationHigh)},
        {"010A04B4-0000-0000-0000-504944564944", Make(arcade, kArcadeHigh)},
    }};
}

} // namespace

// The built-in controller mappings, in registration order. Two rows share the uid
// "C216046D-...": the later one (stick dead zones 2000) is the one the registry keeps.
const PadMappingRow* GetBuiltInPadMappings(size_t* count) {
    static const std::array<PadMappingRow, 18> rows = BuildRows();
    if (count != nullptr) {
        *count = rows.size();
    }
    return rows.data();
}

} // namespace Vantor
