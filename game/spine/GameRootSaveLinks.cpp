#include "game/spine/GameRootSaveLinks.h"

#include "game/resource/SoundState.h"
#include "game/spine/GameRoot.h"
#include "game/spine/GameSystem.h"
#include "game/spine/event/MenuFlow.h"

namespace Vantor::Velk {

void GameRootSaveLinks::SetPlaySettingsValue(int32_t value) {
    if (m_root.soundState != nullptr) {
        m_root.soundState->value = value;
    }
}

std::array<DeckSetupPosition, 7>* GameRootSaveLinks::LocalDeckSetup() {
    return &m_root.deckSetup.positions;
}

void GameRootSaveLinks::ClearDeckSummary() {
    m_root.deckSetup.summary.fill(-1);
}

void GameRootSaveLinks::ClearLocalParty() {
    if (m_root.gameSystem != nullptr) {
        if (std::shared_ptr<PlayerCardList> party = m_root.gameSystem->GetSideWeak(0).lock()) {
            party->Clear();
        }
    }
}

bool GameRootSaveLinks::AppendLocalParty(int32_t cardIndex) {
    if (m_root.gameSystem == nullptr) {
        return false;
    }
    std::shared_ptr<PlayerCardList> party = m_root.gameSystem->GetSideWeak(0).lock();
    return party != nullptr && party->Append(cardIndex);
}

int32_t GameRootSaveLinks::LocalPartyCount() const {
    if (m_root.gameSystem == nullptr) {
        return 0;
    }
    std::shared_ptr<PlayerCardList> party = m_root.gameSystem->GetSideWeak(0).lock();
    return party != nullptr ? static_cast<int32_t>(party->GetCount()) : 0;
}

DeckPlayState GameRootSaveLinks::GetDeckPlayState() const {
    return DeckPlayState{MenuFlow::DeckMode, MenuFlow::DeckSlot, MenuFlow::DeckTutorialDeck != 0};
}

uint32_t GameRootSaveLinks::NextGeneralRandom() {
    return m_root.gameSystem != nullptr ? m_root.gameSystem->Random() : 0;
}

} // namespace Vantor::Velk
