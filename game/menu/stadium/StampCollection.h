#pragma once
// The stamps a screen may offer: the master table's stamps of a category mask that the player has
// available (by each stamp's unlock type and the player's licence record), in master-table order,
// with the stamp last chosen per collection mask. The game root creates the one instance; screens
// rebuild it before use. Main thread only.

#include <cstdint>
#include <vector>

namespace Vantor::Velk {

struct StampRecord;

// Whether the player has the stamp, by its unlock type: 0 always; 1 while its bit of the unlock mask
// is set; 2 while the licence value at byte 285 meets the first stamp-availability condition (kind 0,
// category 2) of the stamp's id: type 0 at or above the threshold, type 1 at or below it. Types 1 and
// 2 need a player session; any other type (-1 included) is never available.
bool IsStampAvailable(const StampRecord& stamp);

class StampCollection {
public:
    // Registers the instance; empty list, mask and selected indexes 0.
    StampCollection();
    // Clears the instance.
    ~StampCollection();
    StampCollection(const StampCollection&) = delete;
    StampCollection& operator=(const StampCollection&) = delete;

    // The instance, or null.
    static StampCollection* GetInstance();

    // Lists, in master-table order, every available stamp whose category mask shares a bit with mask.
    void Rebuild(int32_t mask);
    // The selected indexes from the licence record: mask 1's becomes the index of the stamp of field 41
    // (of stamp id 0 for any other mask), mask 2's of field 42 and mask 4's of field 43. Without a
    // player session all three become 0.
    void RestoreSelection();
    // The per-play reset: the list emptied, mask and selected indexes 0.
    void Clear();

    // The position of the first listed stamp of the id; 0 when none is listed.
    int32_t IndexOf(int32_t id) const;
    bool Contains(int32_t id) const;
    // Null outside 0..Count()-1.
    const StampRecord* Get(int32_t index) const;
    int32_t Count() const { return static_cast<int32_t>(m_stamps.size()); }
    int32_t GetMask() const { return m_mask; }
    // The selected index of collection mask 1, 2 or 4 (0 for any other mask).
    int32_t GetSelectedIndex(int32_t mask) const;

private:
    std::vector<const StampRecord*> m_stamps;
    int32_t m_mask = 0;
    int32_t m_selected[3] = {0, 0, 0};
};

} // namespace Vantor::Velk
