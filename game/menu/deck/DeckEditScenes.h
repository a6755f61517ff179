#pragma once

#include "engine/core/Heap.h"

#include <array>
#include <cstdint>

namespace Vantor::Velk::Menu {

// Base of the deck editor pages. Made on the engine heap (a failed allocation yields null). Main thread only.
// The page counts its frames from Start; it is finished once Finish has been called (by the page's own flow).
class DeckEditSceneBase : public HeapObject {
public:
    DeckEditSceneBase() = default;
    virtual ~DeckEditSceneBase();
    DeckEditSceneBase(const DeckEditSceneBase&) = delete;
    DeckEditSceneBase& operator=(const DeckEditSceneBase&) = delete;

    virtual void Start();
    virtual void Update();
    virtual void Draw();
    // 1 when the page can be shown.
    virtual std::uint8_t IsReady() const;
    // 1 once the page has finished.
    virtual std::uint8_t IsFinished() const;

    void Finish() { m_finished = 1; }
    bool IsStarted() const { return m_started != 0; }
    std::int32_t GetFrame() const { return m_frame; }

private:
    std::uint8_t m_started = 0;
    std::uint8_t m_finished = 0;
    std::int32_t m_frame = 0;
};

class MenuSceneDeckEditTop : public DeckEditSceneBase {};

class MenuSceneDeckEdit : public DeckEditSceneBase {
public:
    MenuSceneDeckEdit(std::int32_t mode, std::int32_t option) : m_mode(mode), m_option(option) {}
    std::int32_t GetMode() const { return m_mode; }
    std::int32_t GetOption() const { return m_option; }

private:
    std::int32_t m_mode;
    std::int32_t m_option;
};

class MenuSceneDeckEditCardRegist : public DeckEditSceneBase {
public:
    explicit MenuSceneDeckEditCardRegist(std::int32_t mode) : m_mode(mode) {}
    std::int32_t GetMode() const { return m_mode; }

private:
    std::int32_t m_mode;
};

class MenuSceneDeckEditAccessoryRegist : public DeckEditSceneBase {};

class MenuSceneDeckEditTutorial : public DeckEditSceneBase {};

// Results the deck editor pages leave for the menu flow. One process-wide record, main thread only.
struct DeckEditResults {
    std::int32_t deckTopChoice = 0;        // 1 edit deck set A, 2 edit deck set B, 3 tutorial, 4 back
    std::int32_t deckEditExitKind = 0;     // 1 card registration, 2 accessory registration, 3 and 4 leave
    std::int32_t cardRegistExit = 0;       // 2 = back to the deck editor during the tutorial
    std::int32_t accessoryRegistExit = 0;  // 3 = leave the tutorial page
    std::int32_t tutorialLessonChoice = 0; // 1..8 lessons, 9 end

    static DeckEditResults& Get();
};

// One deck: seven card ids, seven groups of four accessory ids and a 128-byte name.
struct DeckRecord {
    std::array<std::int32_t, 7> cards{};
    std::array<std::array<std::int32_t, 4>, 7> accessories{};
    std::array<char, 128> name{};
};

// The current deck of the deck context chosen by MenuFlow::DeckMode and MenuFlow::DeckSlot (only context 0 is
// known); never null for a mode within 0..7 and a slot of 0 or 1, null otherwise. Main thread only.
DeckRecord* GetCurrentDeck(std::int32_t context);

// The deck index chosen for the current deck mode and slot (0 until one is chosen).
std::int32_t GetSelectedDeckIndex();
// Records the deck index chosen for the current deck mode and slot; ignored outside the known modes and slots.
void SetSelectedDeckIndex(std::int32_t index);

} // namespace Vantor::Velk::Menu
