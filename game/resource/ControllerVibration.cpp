#include "game/resource/ControllerVibration.h"

#include "engine/core/InstanceSlot.h"
#include "game/data/SaveCommonData.h"

#include <algorithm>

namespace Vantor::Velk {

namespace {

constexpr int32_t kFramesPerSecond = 60;
constexpr int32_t kPadSettingA = 0;
constexpr int32_t kPadSettingB = 8;

} // namespace

VibrationManager::VibrationManager(VibrationOutput* output) : m_output(output) {
    InstanceSlot<VibrationManager>::SetInstance(this);
    const SaveCommonData* save = SaveCommonData::GetInstance();
    const uint8_t level = save != nullptr ? save->GetVibrationLevel() : SaveCommonData::kDefaultVibrationLevel;
    strengthScale = static_cast<float>(std::min(level, kMaxLevel)) * kLevelStep;
    if (m_output != nullptr) {
        m_output->SetPadSetting(kPadSettingA, 1);
        m_output->SetPadSetting(kPadSettingB, 1);
    }
}

VibrationManager::~VibrationManager() {
    InstanceSlot<VibrationManager>::ClearInstance(this);
}

VibrationManager* VibrationManager::GetInstance() {
    return InstanceSlot<VibrationManager>::GetInstance();
}

int32_t VibrationManager::NextId(int32_t lastId) {
    uint32_t next = static_cast<uint32_t>(lastId) + 1u;
    if (next == 0) {
        next = 1;
    }
    return static_cast<int32_t>(next);
}

int32_t VibrationManager::Start(float strength, float seconds) {
    VibrationRequest request;
    request.strength = strength;
    request.framesLeft = static_cast<int32_t>(seconds * static_cast<float>(kFramesPerSecond));
    m_lastId = NextId(m_lastId);
    request.id = m_lastId;
    m_requests.push_back(request);
    if (m_requests.size() > static_cast<size_t>(kMaxStartedRequests)) {
        m_requests.pop_front();
    }
    return request.id;
}

int32_t VibrationManager::Keep(int32_t id, float strength) {
    if (id == 0) {
        return Start(strength, kKeepStartSeconds);
    }
    for (auto it = m_requests.rbegin(); it != m_requests.rend(); ++it) {
        if (it->id == id) {
            it->strength = strength;
            it->framesLeft = kKeepFrames;
            return id;
        }
    }
    VibrationRequest request;
    request.strength = strength;
    request.framesLeft = kKeepFrames;
    request.id = id;
    m_requests.push_back(request);
    return id;
}

void VibrationManager::Stop(int32_t id) {
    if (id == 0) {
        return;
    }
    m_requests.erase(std::remove_if(m_requests.begin(), m_requests.end(),
                                    [id](const VibrationRequest& request) { return request.id == id; }),
                     m_requests.end());
}

void VibrationManager::SetLevel(uint8_t level) {
    m_requests.clear();
    VibrationRequest request;
    request.strength = static_cast<float>(std::min(level, kMaxLevel)) * kLevelStep;
    request.framesLeft = kTestFrames;
    request.id = 0;
    request.unscaled = 1;
    m_requests.push_back(request);
}

void VibrationManager::Update() {
    float best = 0.0f;
    bool bestUnscaled = false;
    for (auto it = m_requests.begin(); it != m_requests.end();) {
        // A request whose frames have run out goes; a negative count (a negative duration) counts
        // as run out, so no request lasts forever.
        if (it->framesLeft <= 0) {
            it = m_requests.erase(it);
            continue;
        }
        --it->framesLeft;
        if (it->strength > best) {
            best = it->strength;
            bestUnscaled = it->unscaled != 0;
        }
        ++it;
    }
    if (best == m_currentOutput) {
        return;
    }
    m_currentOutput = best;
    const float sent = bestUnscaled ? best : best * strengthScale;
    if (m_output != nullptr) {
        m_output->SetPadVibration(sent);
    }
}

} // namespace Vantor::Velk
