#pragma once
// What the battle packets read of the running battle, through a narrow interface: the battle
// installs a source while a battle exists, so the network folder needs no battle headers. Without
// an installed source there is no battle: packets take their no-battle defaults. Main thread only.

#include <array>
#include <cstdint>

namespace Vantor::Network {

// One linked object of a unit: its kind and, when it has one, its linked value.
struct PacketUnitAttachment {
    int32_t kind = 0;
    bool hasValue = false;
    int32_t value = 0;
};

// One unit slot of a team as the battle packets see it.
struct PacketUnitView {
    static constexpr size_t kMaxAttachments = 10;

    // False for an empty slot.
    bool present = false;
    // The unit's card part: whether it has one, its card count and its five values.
    bool hasCardPart = false;
    int32_t cardCount = 0;
    std::array<int32_t, 5> cardValues{};
    int32_t cardKind = 0;
    // Normalised screen position (0..1).
    float screenX = 0.0f;
    float screenY = 0.0f;
    // The x of the unit's model position and its row value.
    float modelX = 0.0f;
    int32_t row = 0;
    std::array<PacketUnitAttachment, kMaxAttachments> attachments{};
    size_t attachmentCount = 0;
    // The unit carries the special mark.
    bool specialMark = false;

    // The first attachment of the kind, or null.
    const PacketUnitAttachment* FindAttachment(int32_t kind) const;
};

class PacketBattleSource {
public:
    static constexpr int32_t kTeamSlots = 8;

    virtual ~PacketBattleSource() = default;
    // The current battle's 32-bit value that the round packet starts from.
    virtual int32_t GetBattleValue() const = 0;
    // The battle's yes/no query that picks the capsule packet's default choice.
    virtual bool QueryBattle() const = 0;
    // Fills out with unit slot `slot` (0..7) of team `team`; false (out untouched) for an empty slot.
    virtual bool ReadUnit(int32_t team, int32_t slot, PacketUnitView& out) const = 0;

    // The installed source, or null outside a battle.
    static PacketBattleSource* GetInstance();
    // Installs a source (null removes it); the caller keeps ownership.
    static void SetInstance(PacketBattleSource* source);
};

} // namespace Vantor::Network
