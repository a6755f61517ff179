#include "game/data/SaveCreationCardData.h"

#include "engine/core/SystemHelpers.h"
#include "game/data/CreationData.h"

#include <algorithm>

namespace Vantor::Velk {

namespace {

// Offsets inside one card record.
constexpr size_t kCreationCardId = 0;
constexpr size_t kCreationCardName = 4;         // 24 UTF-16 units
constexpr size_t kCreationCardNameUnits = 24;
constexpr size_t kCreationCardPoints = 52;
constexpr size_t kCreationCardBlankId = 56;
constexpr size_t kCreationCardParam = 60;
constexpr size_t kCreationCardCharacter = 64;   // then the three battle parameters and the special move
constexpr size_t kCreationCardAbility = 84;     // then the second and the special ability
constexpr size_t kCreationCardBattleType = 96;  // 8-bit, then the default CI value and the second-ability flag
constexpr size_t kCreationCardPartners = 100;   // four texts of 16 UTF-16 units
constexpr size_t kCreationCardPartnerUnits = 16;
constexpr size_t kCreationCardPartnerLevels = 228; // four 8-bit values
constexpr size_t kCreationCardFirstSub = 232;
constexpr size_t kCreationCardSubCount = 240;
constexpr size_t kCreationCardUnitAbility = 248;
constexpr size_t kCreationCardCiValue = 252;
constexpr size_t kCreationCardRarity = 256;     // 6 bytes
constexpr size_t kCreationCardAttackStyle = 262;
constexpr size_t kCreationCardMoveValue = 263;
constexpr size_t kCreationRaritySize = 6;

// Writes a UTF-8 text as UTF-16 units, cut at `units`, zero-filled, without a terminator when full.
void SetCreationWideText(SaveImage& image, size_t at, size_t units, const std::string& text) {
    const std::u16string wide = Utf8ToWide(text);
    for (size_t i = 0; i < units; ++i) {
        image.Set<uint16_t>(at + i * 2, i < wide.size() ? static_cast<uint16_t>(wide[i]) : 0);
    }
}

std::string GetCreationWideText(const SaveImage& image, size_t at, size_t units) {
    std::u16string wide;
    for (size_t i = 0; i < units; ++i) {
        const auto unit = static_cast<char16_t>(image.Get<uint16_t>(at + i * 2));
        if (unit == 0) {
            break;
        }
        wide.push_back(unit);
    }
    return WideToUtf8(wide);
}

// The rarity text: its first 6 bytes, zero-padded.
void SetCreationRarity(SaveImage& image, size_t at, const std::string& rarity) {
    image.Fill(at, kCreationRaritySize, 0);
    for (size_t i = 0; i < kCreationRaritySize && i < rarity.size(); ++i) {
        image.Set<char>(at + i, rarity[i]);
    }
}

size_t CreationStoredCount(const SaveImage& image, size_t at, size_t capacity) {
    const int32_t count = image.Get<int32_t>(at);
    return count <= 0 ? 0 : std::min(static_cast<size_t>(count), capacity);
}

} // namespace

void SaveCreationCardData::Deserialize(const uint8_t* bytes, uint32_t length) {
    m_image.CopyIn(bytes, length);
    ReadCreationSaveData();
}

void SaveCreationCardData::Reset() {
    m_image.Zero();
    m_image.Set<int32_t>(kMarker, kStoredMarker);
    m_image.Set<int32_t>(kCapacity, CreationData::kDefaultCapacity);
}

int32_t SaveCreationCardData::StoreListA(const std::vector<BlankCard>& cards) {
    m_image.Set<int32_t>(kListACount, static_cast<int32_t>(std::min(cards.size(), kListACapacity)));
    m_image.Fill(kListA, kListACapacity * kListAEntry, 0);
    for (size_t i = 0; i < cards.size() && i < kListACapacity; ++i) {
        const BlankCard& card = cards[i];
        const size_t at = kListA + i * kListAEntry;
        m_image.Set<int32_t>(at, card.id);
        m_image.Set<int32_t>(at + 4, card.param);
        SetCreationRarity(m_image, at + 8, card.rarity);
        m_image.Set<int8_t>(at + 14, static_cast<int8_t>(card.battleType));
        m_image.Set<int8_t>(at + 15, static_cast<int8_t>(card.ciDefault));
        m_image.Set<int8_t>(at + 16, static_cast<int8_t>(card.enableAbility2));
        m_image.Set<int8_t>(at + 17, static_cast<int8_t>(card.isNew));
    }
    return 1;
}

int32_t SaveCreationCardData::RestoreListA(std::vector<BlankCard>* cards) {
    const size_t count = CreationStoredCount(m_image, kListACount, kListACapacity);
    cards->clear();
    for (size_t i = 0; i < count; ++i) {
        const size_t at = kListA + i * kListAEntry;
        BlankCard card;
        card.id = m_image.Get<int32_t>(at);
        card.param = m_image.Get<int32_t>(at + 4);
        card.rarity = m_image.GetText(at + 8, kCreationRaritySize);
        card.battleType = m_image.Get<int8_t>(at + 14);
        card.ciDefault = m_image.Get<int8_t>(at + 15);
        card.enableAbility2 = m_image.Get<int8_t>(at + 16);
        card.isNew = m_image.Get<int8_t>(at + 17);
        cards->push_back(std::move(card));
    }
    return 1;
}

void SaveCreationCardData::MakeCardRecord(size_t at, const EditCardRecord& card, int64_t firstSub,
                                          int32_t subCount) {
    m_image.Fill(at, kCardSize, 0);
    const EditCardParts& parts = card.parts;
    m_image.Set<int32_t>(at + kCreationCardId, card.id);
    SetCreationWideText(m_image, at + kCreationCardName, kCreationCardNameUnits, card.name);
    m_image.Set<int32_t>(at + kCreationCardPoints, card.points);
    m_image.Set<int32_t>(at + kCreationCardBlankId, parts.blankId);
    m_image.Set<int32_t>(at + kCreationCardParam, parts.param);
    m_image.Set<int32_t>(at + kCreationCardCharacter, parts.characterId);
    for (size_t i = 0; i < 3; ++i) {
        m_image.Set<int32_t>(at + kCreationCardCharacter + 4 + i * 4, parts.battleParams[i]);
    }
    m_image.Set<int32_t>(at + kCreationCardCharacter + 16, parts.specialMoveId);
    m_image.Set<int32_t>(at + kCreationCardAbility, parts.abilityId);
    m_image.Set<int32_t>(at + kCreationCardAbility + 4, parts.ability2Id);
    m_image.Set<int32_t>(at + kCreationCardAbility + 8, parts.specialAbilityId);
    m_image.Set<int8_t>(at + kCreationCardBattleType, static_cast<int8_t>(parts.battleType));
    m_image.Set<int8_t>(at + kCreationCardBattleType + 1, static_cast<int8_t>(parts.ciDefault));
    m_image.Set<int8_t>(at + kCreationCardBattleType + 2, static_cast<int8_t>(parts.enableAbility2));
    for (size_t i = 0; i < 4; ++i) {
        SetCreationWideText(m_image, at + kCreationCardPartners + i * kCreationCardPartnerUnits * 2, kCreationCardPartnerUnits,
                            parts.partnerNames[i]);
        m_image.Set<int8_t>(at + kCreationCardPartnerLevels + i, static_cast<int8_t>(parts.partnerLevels[i]));
    }
    m_image.Set<int64_t>(at + kCreationCardFirstSub, firstSub);
    m_image.Set<int32_t>(at + kCreationCardSubCount, subCount);
    m_image.Set<int32_t>(at + kCreationCardUnitAbility, parts.unitAbilityId);
    m_image.Set<int32_t>(at + kCreationCardCiValue, parts.ciValue);
    SetCreationRarity(m_image, at + kCreationCardRarity, parts.rarity);
    m_image.Set<int8_t>(at + kCreationCardAttackStyle, static_cast<int8_t>(parts.attackStyle));
    m_image.Set<int8_t>(at + kCreationCardMoveValue, static_cast<int8_t>(parts.specialMoveValue));
}

EditCardRecord SaveCreationCardData::ReadCardRecord(size_t at) const {
    EditCardRecord card;
    EditCardParts& parts = card.parts;
    card.id = m_image.Get<int32_t>(at + kCreationCardId);
    card.name = GetCreationWideText(m_image, at + kCreationCardName, kCreationCardNameUnits);
    card.points = m_image.Get<int32_t>(at + kCreationCardPoints);
    parts.blankId = m_image.Get<int32_t>(at + kCreationCardBlankId);
    parts.param = m_image.Get<int32_t>(at + kCreationCardParam);
    parts.characterId = m_image.Get<int32_t>(at + kCreationCardCharacter);
    for (size_t i = 0; i < 3; ++i) {
        parts.battleParams[i] = m_image.Get<int32_t>(at + kCreationCardCharacter + 4 + i * 4);
    }
    parts.specialMoveId = m_image.Get<int32_t>(at + kCreationCardCharacter + 16);
    parts.abilityId = m_image.Get<int32_t>(at + kCreationCardAbility);
    parts.ability2Id = m_image.Get<int32_t>(at + kCreationCardAbility + 4);
    parts.specialAbilityId = m_image.Get<int32_t>(at + kCreationCardAbility + 8);
    parts.battleType = m_image.Get<int8_t>(at + kCreationCardBattleType);
    parts.ciDefault = m_image.Get<int8_t>(at + kCreationCardBattleType + 1);
    parts.enableAbility2 = m_image.Get<int8_t>(at + kCreationCardBattleType + 2);
    for (size_t i = 0; i < 4; ++i) {
        parts.partnerNames[i] =
            GetCreationWideText(m_image, at + kCreationCardPartners + i * kCreationCardPartnerUnits * 2, kCreationCardPartnerUnits);
        parts.partnerLevels[i] = m_image.Get<int8_t>(at + kCreationCardPartnerLevels + i);
    }
    parts.unitAbilityId = m_image.Get<int32_t>(at + kCreationCardUnitAbility);
    parts.ciValue = m_image.Get<int32_t>(at + kCreationCardCiValue);
    parts.rarity = m_image.GetText(at + kCreationCardRarity, kCreationRaritySize);
    parts.attackStyle = m_image.Get<int8_t>(at + kCreationCardAttackStyle);
    parts.specialMoveValue = m_image.Get<int8_t>(at + kCreationCardMoveValue);
    return card;
}

int32_t SaveCreationCardData::StoreCards(const std::vector<EditCardRecord>& cards) {
    size_t subTotal = 0;
    for (const EditCardRecord& card : cards) {
        subTotal += card.layers.size();
    }
    m_image.Set<int32_t>(kCardCount, static_cast<int32_t>(cards.size()));
    m_image.Set<int32_t>(kSubEntryCount, static_cast<int32_t>(subTotal));
    m_image.Fill(kCards, kCardCapacity * kCardSize, 0);
    m_image.Fill(kSubEntries, kSubEntryCapacity * kSubEntrySize, 0);
    size_t sub = 0;
    for (size_t c = 0; c < cards.size(); ++c) {
        const EditCardRecord& card = cards[c];
        if (c < kCardCapacity) {
            MakeCardRecord(kCards + c * kCardSize, card, static_cast<int64_t>(sub),
                           static_cast<int32_t>(card.layers.size()));
        }
        for (const CardLayer& layer : card.layers) {
            if (sub < kSubEntryCapacity) {
                const size_t at = kSubEntries + sub * kSubEntrySize;
                m_image.Set<int32_t>(at, layer.kind);
                m_image.Set<int32_t>(at + 4, layer.partId);
                m_image.Set<float>(at + 8, layer.x);
                m_image.Set<float>(at + 12, layer.y);
                m_image.Set<float>(at + 16, layer.angle);
                m_image.Set<float>(at + 20, layer.scaleX);
            }
            ++sub;
        }
    }
    return 1;
}

int32_t SaveCreationCardData::RestoreCards(std::vector<EditCardRecord>* cards) {
    const size_t cardCount = CreationStoredCount(m_image, kCardCount, kCardCapacity);
    const size_t subCount = CreationStoredCount(m_image, kSubEntryCount, kSubEntryCapacity);
    cards->clear();
    for (size_t c = 0; c < cardCount; ++c) {
        const size_t at = kCards + c * kCardSize;
        EditCardRecord card = ReadCardRecord(at);
        const int64_t first = m_image.Get<int64_t>(at + kCreationCardFirstSub);
        const int32_t count = m_image.Get<int32_t>(at + kCreationCardSubCount);
        if (first < 0 || count < 0 || static_cast<uint64_t>(first) > subCount ||
            static_cast<uint64_t>(count) > subCount - static_cast<uint64_t>(first)) {
            return 0;
        }
        for (int32_t k = 0; k < count; ++k) {
            const size_t sub = kSubEntries + (static_cast<size_t>(first) + static_cast<size_t>(k)) * kSubEntrySize;
            CardLayer layer;
            layer.order = k;
            layer.kind = m_image.Get<int32_t>(sub);
            layer.partId = m_image.Get<int32_t>(sub + 4);
            layer.x = m_image.Get<float>(sub + 8);
            layer.y = m_image.Get<float>(sub + 12);
            layer.angle = m_image.Get<float>(sub + 16);
            layer.scaleX = m_image.Get<float>(sub + 20);
            layer.scaleY = layer.scaleX;
            card.layers.push_back(layer);
        }
        cards->push_back(std::move(card));
    }
    return 1;
}

} // namespace Vantor::Velk
