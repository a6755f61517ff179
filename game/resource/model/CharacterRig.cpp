#include "game/resource/model/CharacterRig.h"

#include "game/resource/model/CharacterResourceAdapter.h"

#include "engine/core/Log.h"

namespace Vantor::Velk {

namespace {
// A motion list longer than this is refused (an entry index from a caller's fault).
constexpr int32_t kRigMotionLimit = 4096;
} // namespace

CharacterRig::CharacterRig() : m_description(std::make_unique<CharacterResourceAdapter>()) {}

CharacterRig::~CharacterRig() = default;

int32_t CharacterRig::RequestDescription(const std::string& path) {
    m_failureLogged = false;
    return m_description->RequestLoad(path);
}

int32_t CharacterRig::Request(int32_t slot, const std::string& modelSetName) {
    m_slot = slot;
    m_modelSetName = modelSetName;
    m_filesRequested = true;
    m_built = false;
    return 0;
}

int32_t CharacterRig::Release() {
    m_filesRequested = false;
    m_built = false;
    return 0;
}

int32_t CharacterRig::Poll() {
    if (!m_filesRequested || m_description->PollLoad() == 0) {
        return 0;
    }
    if (m_description->LastResult() != 0 && !m_failureLogged) {
        m_failureLogged = true;
        LogPrint("Resource", "character description %s could not be read (%d)", m_description->GetPath().c_str(),
                 m_description->LastResult());
    }
    return 1;
}

int32_t CharacterRig::Build() {
    if (!m_filesRequested) {
        return -1;
    }
    m_built = true;
    return 0;
}

RigMotionEntry* CharacterRig::EntryAt(int32_t entry) {
    if (entry < 0 || entry >= kRigMotionLimit) {
        LogPrint("Resource", "character rig: motion entry %d refused", entry);
        return nullptr;
    }
    if (static_cast<size_t>(entry) >= m_motions.size()) {
        m_motions.resize(static_cast<size_t>(entry) + 1);
    }
    return &m_motions[static_cast<size_t>(entry)];
}

void CharacterRig::SetMotionFile(int32_t entry, int32_t /*slot*/, const std::string& path, int32_t motion) {
    if (RigMotionEntry* target = EntryAt(entry)) {
        target->motionFile = path;
        target->motionIndex = motion;
    }
}

void CharacterRig::SetFingerFile(int32_t entry, const std::string& path) {
    if (RigMotionEntry* target = EntryAt(entry)) {
        target->fingerFile = path;
    }
}

} // namespace Vantor::Velk
