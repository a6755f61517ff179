#include "platform/window/SystemParameters.h"

#include "platform/window/Desktop.h"
#include "platform/window/WindowHarness.h"

#include <cstring>

namespace Platform::Window {

using namespace Detail;

namespace {

// Copies a record out (get) or in (set) after checking both size fields.
template <class Record> bool TransferRecord(Record& stored, uint32_t uiParam, void* pvParam, bool set) {
    if (pvParam == nullptr || uiParam != sizeof(Record)) {
        return false;
    }
    Record given;
    std::memcpy(&given, pvParam, sizeof(Record));
    if (given.size != sizeof(Record)) {
        return false;
    }
    if (set) {
        stored = given;
    } else {
        std::memcpy(pvParam, &stored, sizeof(Record));
    }
    return true;
}

} // namespace

bool SystemParametersInfo(uint32_t action, uint32_t uiParam, void* pvParam, uint32_t profileUpdate) {
    Desktop& d = GetDesktop();
    std::lock_guard<std::mutex> lock(d.mutex);
    DesktopState& s = d.state;
    Harness::SystemParameterState& p = s.parameters;
    bool ok = false;
    bool write = false;
    switch (action) {
    case SystemParameter::kGetStickyKeys:
        ok = TransferRecord(p.stickyKeys, uiParam, pvParam, false);
        break;
    case SystemParameter::kSetStickyKeys:
        ok = write = TransferRecord(p.stickyKeys, uiParam, pvParam, true);
        break;
    case SystemParameter::kGetToggleKeys:
        ok = TransferRecord(p.toggleKeys, uiParam, pvParam, false);
        break;
    case SystemParameter::kSetToggleKeys:
        ok = write = TransferRecord(p.toggleKeys, uiParam, pvParam, true);
        break;
    case SystemParameter::kGetFilterKeys:
        ok = TransferRecord(p.filterKeys, uiParam, pvParam, false);
        break;
    case SystemParameter::kSetFilterKeys:
        ok = write = TransferRecord(p.filterKeys, uiParam, pvParam, true);
        break;
    case SystemParameter::kGetMouseTrails:
        if (pvParam != nullptr) {
            std::memcpy(pvParam, &p.mouseTrails, sizeof(int32_t));
            ok = true;
        }
        break;
    case SystemParameter::kSetMouseTrails:
        p.mouseTrails = static_cast<int32_t>(uiParam);
        ok = write = true;
        break;
    case SystemParameter::kGetScreenSaveActive:
        if (pvParam != nullptr) {
            int32_t active = p.screenSaverActive ? 1 : 0;
            std::memcpy(pvParam, &active, sizeof(int32_t));
            ok = true;
        }
        break;
    case SystemParameter::kSetScreenSaveActive:
        p.screenSaverActive = uiParam != 0;
        ok = write = true;
        break;
    default:
        break;
    }
    if (write) {
        s.parameterWrites.push_back({action, profileUpdate});
    }
    return ok;
}

namespace Harness {

SystemParameterState GetSystemParameterState() {
    Desktop& d = GetDesktop();
    std::lock_guard<std::mutex> lock(d.mutex);
    return d.state.parameters;
}

void SetSystemParameterState(const SystemParameterState& state) {
    Desktop& d = GetDesktop();
    std::lock_guard<std::mutex> lock(d.mutex);
    d.state.parameters = state;
}

std::vector<SystemParameterWrite> SystemParameterWrites() {
    Desktop& d = GetDesktop();
    std::lock_guard<std::mutex> lock(d.mutex);
    return d.state.parameterWrites;
}

} // namespace Harness

} // namespace Platform::Window
