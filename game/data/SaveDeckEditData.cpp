#include "game/data/SaveDeckEditData.h"

#include "engine/core/Log.h"
#include "game/data/AccessoryTables.h"
#include "game/data/CardDatabase.h"
#include "game/data/SaveDataLinks.h"
#include "game/resource/LanguageText.h"
#include "game/resource/MessageTable.h"

#include <cstdio>
#include <type_traits>

namespace Vantor::Velk {

static_assert(sizeof(Menu::DeckRecord) == SaveDeckEditData::kDeckSize);
static_assert(std::is_standard_layout_v<Menu::DeckRecord> && std::is_trivially_copyable_v<Menu::DeckRecord>);

namespace {

constexpr int32_t kDeckSpecialBattleType = 3;

// The card index of a valid record with the id, or -1 (also without a card database).
int32_t DeckCardIndex(int32_t cardId) {
    const CardDatabase* database = CardDatabase::GetInstance();
    return database != nullptr ? database->FindIndexById(cardId) : -1;
}

bool IsDeckAvatarCard(int32_t cardId) {
    const CardDatabase* database = CardDatabase::GetInstance();
    const int32_t index = DeckCardIndex(cardId);
    return database != nullptr && index >= 0 && database->IsAvatarRaceCard(index);
}

bool DeckPositionMatches(int32_t held, int32_t cardId, bool searchedIsAvatar) {
    if (held == cardId) {
        return true;
    }
    return searchedIsAvatar && held >= 0 && IsDeckAvatarCard(held);
}

} // namespace

std::string MakeDefaultDeckName(int32_t n) {
    char number[16];
    std::snprintf(number, sizeof(number), "%02d", n);
    return GetCardMenuText(2) + ToFullWidth(number);
}

void SaveDeckEditData::Reset() {
    for (int32_t i = 0; i < kDeckCount; ++i) {
        ClearDeck(*DeckAt(kListA, i));
        ClearDeck(*DeckAt(kListB, i));
    }
    m_image.Set<int32_t>(kCurrentA, 0);
    m_image.Set<int32_t>(kCurrentB, 0);
    m_image.Set<uint8_t>(26808, 0);
    m_image.Set<int32_t>(kVersion, GetCurrentVersion());
    m_image.Set<uint8_t>(26816, 0);
}

void SaveDeckEditData::Deserialize(const uint8_t* bytes, uint32_t length) {
    for (int32_t n = 1; n <= kDeckCount; ++n) {
        const std::string name = MakeDefaultDeckName(n);
        for (size_t list : {kListA, kListB}) {
            Menu::DeckRecord& deck = *DeckAt(list, n - 1);
            ClearDeck(deck);
            SetDeckName(deck, name);
        }
    }
    if (!HasLoadError()) {
        m_image.CopyIn(bytes, length);
    }
}

Menu::DeckRecord* SaveDeckEditData::DeckAt(size_t listOffset, int32_t index) {
    return reinterpret_cast<Menu::DeckRecord*>(m_image.Data() + listOffset + static_cast<size_t>(index) * kDeckSize);
}

Menu::DeckRecord* SaveDeckEditData::GetDeck(int32_t list, int32_t index) {
    if (index < 0 || index >= kDeckCount) {
        return nullptr;
    }
    Menu::DeckRecord* deck = DeckAt(list == 1 ? kListB : kListA, index);
    ValidateDeck(*deck);
    return deck;
}

int32_t SaveDeckEditData::GetCurrentIndex(int32_t list) const {
    const int32_t index = m_image.Get<int32_t>(list == 1 ? kCurrentB : kCurrentA);
    if (index < 0 || index >= kDeckCount) {
        LogPrint("Save", "current deck index %d of list %d is out of range; deck 0 is used", index, list == 1 ? 1 : 0);
        return 0;
    }
    return index;
}

void SaveDeckEditData::SetCurrentIndex(int32_t list, int32_t index) {
    if (index >= 0 && index < kDeckCount) {
        m_image.Set<int32_t>(list == 1 ? kCurrentB : kCurrentA, index);
    }
}

void SaveDeckEditData::ValidateDeck(Menu::DeckRecord& deck) {
    ClearUnknownCards(deck);
    if (const AccessoryTables* items = AccessoryTables::GetInstance()) {
        for (auto& position : deck.accessories) {
            for (int32_t& item : position) {
                if (item >= 0 && items->FindIndexById(item) < 0) {
                    item = -1;
                }
            }
        }
    }
}

void SaveDeckEditData::ClearUnknownCards(Menu::DeckRecord& deck) {
    if (CardDatabase::GetInstance() == nullptr) {
        return;
    }
    for (int32_t& card : deck.cards) {
        if (card >= 0 && DeckCardIndex(card) < 0) {
            card = -1;
        }
    }
}

void SaveDeckEditData::ClearDeck(Menu::DeckRecord& deck) {
    deck.cards.fill(-1);
    for (auto& position : deck.accessories) {
        position.fill(-1);
    }
    deck.name.fill(0);
}

void SaveDeckEditData::SetDeckName(Menu::DeckRecord& deck, const std::string& text) {
    deck.name.fill(0);
    const size_t count = text.size() < deck.name.size() - 1 ? text.size() : deck.name.size() - 1;
    std::memcpy(deck.name.data(), text.data(), count);
}

bool SaveDeckEditData::ContainsCard(const Menu::DeckRecord& deck, int32_t cardId) {
    const bool avatar = IsDeckAvatarCard(cardId);
    for (int32_t held : deck.cards) {
        if (DeckPositionMatches(held, cardId, avatar)) {
            return true;
        }
    }
    return false;
}

bool SaveDeckEditData::RemoveCard(Menu::DeckRecord& deck, int32_t cardId) {
    const bool avatar = IsDeckAvatarCard(cardId);
    for (int32_t& held : deck.cards) {
        if (DeckPositionMatches(held, cardId, avatar)) {
            held = -1;
            return true;
        }
    }
    return false;
}

int32_t SaveDeckEditData::CountSpecialCards(const Menu::DeckRecord& deck) {
    const CardDatabase* database = CardDatabase::GetInstance();
    int32_t count = 0;
    for (int32_t card : deck.cards) {
        const int32_t index = card >= 0 ? DeckCardIndex(card) : -1;
        if (database != nullptr && index >= 0 && database->GetBattleTypeByIndex(index) == kDeckSpecialBattleType) {
            ++count;
        }
    }
    return count;
}

bool SaveDeckEditData::HasNoItems(const Menu::DeckRecord& deck) {
    for (const auto& position : deck.accessories) {
        for (int32_t item : position) {
            if (item >= 0) {
                return false;
            }
        }
    }
    return true;
}

void SaveDeckEditData::ApplyDeck(const Menu::DeckRecord& deck) {
    SaveDataLinks* links = SaveDataLinks::Get();
    std::array<DeckSetupPosition, 7>* setup = links != nullptr ? links->LocalDeckSetup() : nullptr;
    if (setup == nullptr) {
        return;
    }
    links->ClearLocalParty();
    links->ClearDeckSummary();
    for (size_t j = 0; j < setup->size(); ++j) {
        DeckSetupPosition& position = (*setup)[j];
        position.cardId = -1;
        position.partyIndex = -1;
        if (deck.cards[j] < 0) {
            position.items.fill(-1);
            continue;
        }
        links->AppendLocalParty(DeckCardIndex(deck.cards[j]));
        position.cardId = deck.cards[j];
        position.partyIndex = links->LocalPartyCount() - 1;
        position.items = deck.accessories[j];
    }
}

Menu::DeckRecord* SaveDeckEditData::GetCurrentPlayDeck() {
    const SaveDataLinks* links = SaveDataLinks::Get();
    if (links == nullptr) {
        return nullptr;
    }
    const DeckPlayState state = links->GetDeckPlayState();
    auto current = [this](int32_t list) { return GetDeck(list, GetCurrentIndex(list)); };
    auto menuDeck = [](int32_t context) {
        Menu::DeckRecord* deck = Menu::GetCurrentDeck(context);
        if (deck == nullptr) {
            LogPrint("Save", "no current deck of context %d", context);
        }
        return deck;
    };
    switch (state.playMode) {
    case 0:
    case 2:
        return current(0);
    case 1:
        return state.subMode == 2 || state.tutorialDeck ? menuDeck(-1) : current(1);
    case 3:
        return current(state.subMode == 1 ? 0 : 1);
    case 4:
        return menuDeck(0);
    default:
        return nullptr;
    }
}

void SaveDeckEditData::ApplyCurrentDeck() {
    Menu::DeckRecord* deck = GetCurrentPlayDeck();
    if (deck == nullptr) {
        return;
    }
    ApplyDeck(*deck);
    if (SaveDataLinks::Get()->GetDeckPlayState().playMode == 4) {
        ClearDeck(*deck);
    }
}

} // namespace Vantor::Velk
