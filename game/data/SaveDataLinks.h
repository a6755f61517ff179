#pragma once
// What the data layer reaches of the game root's objects, which live above it: the play settings value,
// the local player's battle deck set-up with its party list, the deck play state of the deck screens and
// the game system's general random generator. The root installs one implementation at start-up (Install) and removes it at
// shutdown. Main thread only.

#include <array>
#include <cstdint>

namespace Vantor::Velk {

// One position of a battle deck set-up.
struct DeckSetupPosition {
    int32_t cardId = -1;
    int32_t partyIndex = -1;
    std::array<int32_t, 4> items{-1, -1, -1, -1};
};

// Which decks the current play uses: play mode 0 free, 1 story, 2 online, 3 mission, 4 limited battle;
// the sub-mode; whether the tutorial's own deck is in use.
struct DeckPlayState {
    int32_t playMode = 0;
    int32_t subMode = 0;
    bool tutorialDeck = false;
};

class SaveDataLinks {
public:
    virtual ~SaveDataLinks() = default;

    // The value the play data hands to the root's play settings on load.
    virtual void SetPlaySettingsValue(int32_t value) = 0;
    // The local player's seven deck positions; null when there is no set-up.
    virtual std::array<DeckSetupPosition, 7>* LocalDeckSetup() = 0;
    // Sets the set-up's four-word summary to -1 (a deck was applied).
    virtual void ClearDeckSummary() = 0;
    // The local player's party list: emptied, appended to while there is room, counted.
    virtual void ClearLocalParty() = 0;
    virtual bool AppendLocalParty(int32_t cardIndex) = 0;
    virtual int32_t LocalPartyCount() const = 0;
    virtual DeckPlayState GetDeckPlayState() const = 0;
    // The next value of the game system's general random generator.
    virtual uint32_t NextGeneralRandom() = 0;

    // The installed links, or null.
    static SaveDataLinks* Get();
    static void Install(SaveDataLinks* links);
};

} // namespace Vantor::Velk
