#pragma once
// The roster of a team battle: six member records, six holders referring to them and three pairs that
// put member j beside member j + 3. The game data manager creates the one instance (the constructor
// registers it, the destructor clears it). Main thread only.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace Vantor::Velk {

struct PartySlot {
    int32_t side = -1;
    int32_t number = -1;
    uint32_t value = 0xFFFFFFFFu;
    std::array<uint32_t, 4> appearance{0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
    const void* key = nullptr; // the member's peer or unit object: compared, never used
    uint32_t value2 = 0;
    uint32_t power = 0;
    uint32_t value3 = 0;
    std::array<uint8_t, 44> memberData{};
    uint32_t value4 = 0;
    std::array<uint8_t, 40> appearanceData{};

    std::string GetName() const { return m_name; }
    void SetName(const std::string& name) { m_name = name; }

private:
    std::string m_name = "none";
};

struct PartySlotHolder {
    std::shared_ptr<PartySlot> slot;
    uint64_t value = 0;
};

struct PartySlotPair {
    uint64_t value = 0;
    std::shared_ptr<PartySlotHolder> first;
    std::shared_ptr<PartySlotHolder> second;
};

class PartySlots {
public:
    static constexpr int32_t kMemberCount = 6;
    static constexpr int32_t kPairCount = 3;

    PartySlots();
    ~PartySlots();
    PartySlots(const PartySlots&) = delete;
    PartySlots& operator=(const PartySlots&) = delete;

    static PartySlots* GetInstance();

    // Pair index (0..2), or null.
    std::shared_ptr<PartySlotPair> GetPair(int32_t index) const;
    std::shared_ptr<PartySlotPair> GetOwnPair() const { return GetPair(baseIndex); }
    // Holder index (0..5), or null.
    std::shared_ptr<PartySlotHolder> GetHolder(int32_t index) const;
    // Member index (0..5), or null.
    std::shared_ptr<PartySlot> GetSlot(int32_t index) const;

    // The position (0 or 1) of pair `index` among the two pairs other than the base pair (mode 1: key D's
    // pair when map B holds it); -1 for the base pair itself or an unknown base.
    int32_t RelativePosition(int32_t mode, int32_t index) const;
    // ((b / 3) - (a / 3)) * 5 +- 50, a the powers of set A's keys and key C, b those of map B's keys.
    int32_t PowerBalance(bool flag) const;

    int32_t baseIndex = 0;
    int32_t reserved = 0;
    std::set<const void*> keySetA;
    std::map<const void*, int32_t> keyMapB;
    const void* keyC = nullptr;
    const void* keyD = nullptr;
    uint64_t reserved64 = 0;

private:
    uint32_t PowerOfKey(const void* key) const;

    std::array<std::shared_ptr<PartySlot>, kMemberCount> m_slots;
    std::array<std::shared_ptr<PartySlotHolder>, kMemberCount> m_holders;
    std::array<std::shared_ptr<PartySlotPair>, kPairCount> m_pairs;
};

} // namespace Vantor::Velk
