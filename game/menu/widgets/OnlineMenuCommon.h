#pragma once
// The common object of the online menus (chat stamps, the online menus' sprite package), as far as the
// game data manager makes it: its step, 4 (idle, nothing shown) after construction. One instance at a
// time: the constructor makes it the process-wide instance (GetInstance) and the destructor clears it.
// Main thread only.

#include <cstdint>

namespace Vantor::Kestra {
class EmDrawContext;
}

namespace Vantor::Velk::Menu {

class OnlineMenuCommon {
public:
    static constexpr int32_t kStepIdle = 4;

    OnlineMenuCommon();
    ~OnlineMenuCommon();
    OnlineMenuCommon(const OnlineMenuCommon&) = delete;
    OnlineMenuCommon& operator=(const OnlineMenuCommon&) = delete;

    // The process-wide instance, or null.
    static OnlineMenuCommon* GetInstance();

    // The calls the online battle makes, recorded: its sprite load, the chat stamp window opened on
    // two layers, the per-frame update, the finish when its last reference goes, and the draw of its
    // parts on a 2D layer.
    void LoadSprites() { ++spriteLoads; }
    void OpenStampWindow(int32_t firstLayer, int32_t secondLayer) {
        stampLayers[0] = firstLayer;
        stampLayers[1] = secondLayer;
        ++stampWindowOpens;
    }
    void Update() { ++updates; }
    void Finish() { ++finishes; }
    void DrawParts(Kestra::EmDrawContext* /*context*/, int32_t layer) {
        lastDrawnLayer = layer;
        ++partDraws;
    }

    int32_t step = kStepIdle;
    int32_t references = 0;
    int32_t spriteHandle = -1;
    int32_t spriteLoads = 0;
    int32_t stampWindowOpens = 0;
    int32_t stampLayers[2] = {0, 0};
    int64_t updates = 0;
    int32_t finishes = 0;
    int64_t partDraws = 0;
    int32_t lastDrawnLayer = 0;
};

} // namespace Vantor::Velk::Menu
