#include "game/resource/layout/ScreenFade.h"

#include "engine/core/Heap.h"
#include "engine/core/InstanceSlot.h"
#include "game/resource/layout/LayoutAnimManager.h"
#include "game/resource/layout/SpriteSheets.h"

#include <new>

namespace Vantor::Velk {

namespace {

struct ScreenFadeScene {
    int32_t sheet;
    int32_t file;
    int32_t sceneIn;
    int32_t sceneIn2; // fade-in scene of player 2
    int32_t sceneOut;
};

constexpr ScreenFadeScene kScreenFadeScenes[6] = {
    {0, 21, 0, 0, 1}, {0, 21, 2, 2, 3}, {6, 2, 0, 0, 1}, {6, 2, 2, 2, 3}, {6, 2, 5, 5, 4}, {6, 2, 8, 9, 4},
};

} // namespace

ScreenFade::ScreenFade() {
    void* memory = Vantor::Allocate(sizeof(FadeLayer), 16, 0, -1, 0);
    if (memory != nullptr) {
        m_layer = new (memory) FadeLayer{{0, 0}, {0, 0}};
    }
    InstanceSlot<ScreenFade>::SetInstance(this);
}

ScreenFade::~ScreenFade() {
    if (m_layer != nullptr) {
        LayoutAnim::Release(&m_layer->handles[0]);
        LayoutAnim::Release(&m_layer->handles[1]);
        Vantor::Free(m_layer);
        m_layer = nullptr;
    }
    InstanceSlot<ScreenFade>::ClearInstance(this);
}

ScreenFade* ScreenFade::GetInstance() {
    return InstanceSlot<ScreenFade>::GetInstance();
}

void ScreenFade::PlayFor(int32_t player, int32_t sheetId, int32_t fileIndex, int32_t sceneIndex, float duration,
                         float* speed) {
    LayoutAnimHandle& handle = m_layer->handles[player];
    LayoutAnim::Release(&handle);
    LayoutAnimManager* manager = LayoutAnimManager::GetInstance();
    handle = manager != nullptr ? manager->Create(player, sheetId, fileIndex, sceneIndex) : 0;
    LayoutAnim* record = LayoutAnim::FromHandle(handle);
    if (record == nullptr) {
        *speed = 0.0f;
        return;
    }
    if (duration >= 1.0f) {
        record->speed = 100.0f / duration;
        *speed = record->speed;
    } else {
        record->frame = 100.0f;
        LayoutAnim::ApplyFrame(record);
        *speed = 0.0f;
    }
}

float ScreenFade::PlayFadeLayout(int32_t sheetId, int32_t fileIndex, int32_t sceneIndex, float duration, int32_t index) {
    float speed = 0.0f;
    if (m_layer == nullptr) {
        return speed;
    }
    if (index == 0 || index == 1) {
        PlayFor(index, sheetId, fileIndex, sceneIndex, duration, &speed);
    } else {
        PlayFor(0, sheetId, fileIndex, sceneIndex, duration, &speed);
        PlayFor(1, sheetId, fileIndex, sceneIndex, duration, &speed);
    }
    return speed;
}

float ScreenFade::PlayFadeLayoutByName(const std::string& sceneName, float duration, int32_t index) {
    return PlayFadeLayout(0, 22, FindLayoutScene(0, 22, sceneName), duration, index);
}

void ScreenFade::Finish(int32_t index, int32_t state, int32_t layer) {
    for (int32_t player = 0; player < 2; ++player) {
        if (index == player || index > 1 || index < 0) {
            m_layer->states[player] = state;
            if (LayoutAnim* record = LayoutAnim::FromHandle(m_layer->handles[player])) {
                record->layer = layer;
            }
        }
    }
}

void ScreenFade::FadeIn(int32_t type, float duration, int32_t index, int32_t layer) {
    if (m_layer == nullptr || static_cast<uint32_t>(type) > 5) {
        return;
    }
    const ScreenFadeScene& scene = kScreenFadeScenes[type];
    float speed = 0.0f;
    if (index == 0 || index == 1) {
        PlayFor(index, scene.sheet, scene.file, index == 1 ? scene.sceneIn2 : scene.sceneIn, duration, &speed);
    } else {
        PlayFor(0, scene.sheet, scene.file, scene.sceneIn, duration, &speed);
        PlayFor(1, scene.sheet, scene.file, scene.sceneIn2, duration, &speed);
    }
    Finish(index, 1, layer);
}

void ScreenFade::FadeOut(int32_t type, float duration, int32_t index, int32_t layer) {
    if (m_layer == nullptr || static_cast<uint32_t>(type) > 5) {
        return;
    }
    const ScreenFadeScene& scene = kScreenFadeScenes[type];
    PlayFadeLayout(scene.sheet, scene.file, scene.sceneOut, duration, index);
    Finish(index, 0, layer);
}

bool ScreenFade::IsDone(int32_t index) const {
    if (m_layer == nullptr) {
        return true;
    }
    if (index == 0 || index == 1) {
        return LayoutAnim::IsFinished(m_layer->handles[index]) != 0;
    }
    return LayoutAnim::IsFinished(m_layer->handles[0]) != 0 && LayoutAnim::IsFinished(m_layer->handles[1]) != 0;
}

bool ScreenFade::IsPlayer1Done() const {
    return m_layer != nullptr && m_layer->handles[0] != 0 && LayoutAnim::IsFinished(m_layer->handles[0]) != 0;
}

void ScreenFade::Update() {
    if (m_layer == nullptr) {
        return;
    }
    for (int32_t player = 0; player < 2; ++player) {
        if (m_layer->states[player] == 1 && LayoutAnim::IsFinished(m_layer->handles[player]) != 0) {
            LayoutAnim::Release(&m_layer->handles[player]);
            m_layer->states[player] = 0;
        }
    }
}

void ScreenFade::Clear() {
    if (m_layer == nullptr) {
        return;
    }
    LayoutAnim::Release(&m_layer->handles[1]);
    LayoutAnim::Release(&m_layer->handles[0]);
}

} // namespace Vantor::Velk
