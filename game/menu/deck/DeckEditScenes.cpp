#include "game/menu/deck/DeckEditScenes.h"

#include "game/spine/event/MenuFlow.h"

namespace Vantor::Velk::Menu {

namespace {

constexpr std::int32_t kDeckModes = 8;
constexpr std::int32_t kDeckSlots = 2;

struct DeckStore {
    std::array<std::array<DeckRecord, kDeckSlots>, kDeckModes> decks{};
    std::array<std::array<std::int32_t, kDeckSlots>, kDeckModes> selected{};
};

DeckStore& Store() {
    static DeckStore store;
    return store;
}

bool InRange(std::int32_t mode, std::int32_t slot) {
    return mode >= 0 && mode < kDeckModes && slot >= 0 && slot < kDeckSlots;
}

} // namespace

DeckEditSceneBase::~DeckEditSceneBase() = default;

void DeckEditSceneBase::Start() {
    m_started = 1;
    m_frame = 0;
}

void DeckEditSceneBase::Update() {
    if (m_started != 0) {
        ++m_frame;
    }
}

void DeckEditSceneBase::Draw() {}

std::uint8_t DeckEditSceneBase::IsReady() const {
    return 1;
}

std::uint8_t DeckEditSceneBase::IsFinished() const {
    return m_finished;
}

DeckEditResults& DeckEditResults::Get() {
    static DeckEditResults results;
    return results;
}

DeckRecord* GetCurrentDeck(std::int32_t context) {
    if (context != 0 || !InRange(MenuFlow::DeckMode, MenuFlow::DeckSlot)) {
        return nullptr;
    }
    return &Store().decks[MenuFlow::DeckMode][MenuFlow::DeckSlot];
}

std::int32_t GetSelectedDeckIndex() {
    if (!InRange(MenuFlow::DeckMode, MenuFlow::DeckSlot)) {
        return 0;
    }
    return Store().selected[MenuFlow::DeckMode][MenuFlow::DeckSlot];
}

void SetSelectedDeckIndex(std::int32_t index) {
    if (InRange(MenuFlow::DeckMode, MenuFlow::DeckSlot)) {
        Store().selected[MenuFlow::DeckMode][MenuFlow::DeckSlot] = index;
    }
}

} // namespace Vantor::Velk::Menu
