#include "game/menu/cardedit/BlankCard.h"

#include "game/data/CreationData.h"
#include "game/data/PlayerPossessions.h"
#include "game/resource/MessageTable.h"

#include <algorithm>
#include <climits>

namespace Vantor::Velk {

namespace {

constexpr int32_t kAbilityTextEntry = 23;

bool HoldsId(const std::vector<BlankCard>& cards, int32_t id) {
    return std::any_of(cards.begin(), cards.end(), [id](const BlankCard& card) { return card.id == id; });
}

void ReplaceAll(std::string& text, std::string_view pattern, std::string_view replacement) {
    size_t position = 0;
    while ((position = text.find(pattern, position)) != std::string::npos) {
        text.replace(position, pattern.size(), replacement);
        position += replacement.size();
    }
}

} // namespace

int32_t NextFreeBlankCardId() {
    const CreationData* creation = CreationData::GetInstance();
    if (creation == nullptr) {
        return -1;
    }
    const std::vector<BlankCard>& cards = creation->blankCards;
    int64_t next = 1;
    for (const BlankCard& card : cards) {
        next = std::max<int64_t>(next, static_cast<int64_t>(card.id) + 1);
    }
    if (next <= INT32_MAX) {
        return static_cast<int32_t>(next);
    }
    for (int32_t candidate = 1; candidate < INT32_MAX; ++candidate) {
        if (!HoldsId(cards, candidate)) {
            return candidate;
        }
    }
    return -1;
}

int32_t BlankCard::AddToPlayerCards() const {
    CreationData* creation = CreationData::GetInstance();
    int32_t newId = NextFreeBlankCardId();
    if (creation == nullptr || newId < 0 || HoldsId(creation->blankCards, newId)) {
        return -1;
    }
    BlankCard copy = *this;
    copy.id = newId;
    copy.isNew = 1;
    creation->blankCards.push_back(std::move(copy));
    if (PlayerPossessions* possessions = PlayerPossessions::GetInstance()) {
        possessions->changed = true;
    }
    return newId;
}

std::string FormatEditCardAbilityText(const BlankCard& card) {
    std::string text =
        MessageTable::GetInstance().GetText(kAbilityTextEntry, static_cast<int32_t>(MessageFileId::CreationCard));
    std::string_view type;
    switch (card.battleType) {
    case 0:
        type = "EL";
        break;
    case 1:
        type = "HR";
        break;
    case 2:
        type = "BS";
        break;
    default:
        break;
    }
    ReplaceAll(text, "<bt>", type);
    ReplaceAll(text, "<pp_max>", std::to_string(card.param));
    return text;
}

uint32_t GetCurrentPlayCounter() {
    const CreationData* creation = CreationData::GetInstance();
    return creation != nullptr ? static_cast<uint32_t>(creation->pointPool) : 0;
}

} // namespace Vantor::Velk
