#pragma once
// The game root's side of the data layer's links (SaveDataLinks): the root's play settings value, its
// battle deck set-up with side 0's party list, the deck play state of the menu flow and the game
// system's general generator. Main thread only.

#include "game/data/SaveDataLinks.h"

namespace Vantor::Velk {

class GameRoot;

class GameRootSaveLinks : public SaveDataLinks {
public:
    explicit GameRootSaveLinks(GameRoot& root) : m_root(root) {}

    void SetPlaySettingsValue(int32_t value) override;
    std::array<DeckSetupPosition, 7>* LocalDeckSetup() override;
    void ClearDeckSummary() override;
    void ClearLocalParty() override;
    bool AppendLocalParty(int32_t cardIndex) override;
    int32_t LocalPartyCount() const override;
    DeckPlayState GetDeckPlayState() const override;
    uint32_t NextGeneralRandom() override;

private:
    GameRoot& m_root;
};

} // namespace Vantor::Velk
