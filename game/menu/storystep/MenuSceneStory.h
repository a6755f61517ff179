#pragma once

#include "engine/core/Heap.h"

#include <cstdint>

namespace Vantor::Velk::Menu {

// The story runner: plays the steps of the current story route. Made on the engine heap (a failed allocation
// yields null). Its flow sets the finished value, exit kind and destination; a step may ask for an early switch
// (request flag and requested menu index) while the story keeps running. Main thread only.
class MenuSceneStory : public HeapObject {
public:
    MenuSceneStory() = default;
    virtual ~MenuSceneStory();
    MenuSceneStory(const MenuSceneStory&) = delete;
    MenuSceneStory& operator=(const MenuSceneStory&) = delete;

    virtual void Start();
    // 1 when the story can be shown.
    virtual std::int32_t IsReady() const;
    virtual void Update();
    virtual void Draw();

    std::int32_t GetFrame() const { return m_frame; }
    bool IsStarted() const { return m_started != 0; }

    std::int32_t finished = 0;       // 1 once the story has ended
    std::int32_t exitKind = 0;       // 0..12
    std::int32_t requestFlag = 0;    // 1: requestedIndex asks for an early switch
    std::int32_t requestedIndex = 0; // menu index of the early switch
    std::int32_t destinationId = -1; // destination of the current step; -1 none

private:
    std::uint8_t m_started = 0;
    std::int32_t m_frame = 0;
};

} // namespace Vantor::Velk::Menu
