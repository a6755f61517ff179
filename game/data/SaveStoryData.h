#pragma once
// The story save block "save_story_data" (27,328 bytes, bit 0x10): the persistent form of the story
// progress, the story party's avatars and companion slots, and the tournament bracket. Story screens
// call StoreFromStory before they ask for a save; a load puts the image back (RestoreToStory).
// Main thread only.

#include "game/data/SaveBlock.h"

namespace Vantor::Velk {

class SaveStoryData : public SaveBlock, public SaveBlockInstance<SaveStoryData> {
public:
    static constexpr uint32_t kSize = 27328;
    static constexpr uint32_t kBit = 0x10;
    static constexpr const char* kName = "save_story_data";
    static constexpr uint8_t kFormatVersion = 9;

    // Image layout.
    static constexpr size_t kScenarioTable = 2;      // 32 x {int16 key, uint8 value, 1 unused}
    static constexpr size_t kScenarioCount = 32;
    static constexpr size_t kRouteTable = 130;       // 64 x the same
    static constexpr size_t kRouteCount = 64;
    static constexpr size_t kGridTable = 392;        // 600 x {int32 key, uint32 flags, uint32 reserved, 4, int64 turns}
    static constexpr size_t kGridCount = 600;
    static constexpr size_t kAvatarTable = 14792;    // 8 x 1,108
    static constexpr size_t kAvatarCount = 8;
    static constexpr size_t kAvatarSize = 1108;
    static constexpr size_t kAvatarTextSize = 64;
    static constexpr size_t kAvatarListLength = 8;
    static constexpr size_t kRoute1 = 23672;         // companion slot 1
    static constexpr size_t kRoute2 = 23673;         // companion slot 2
    static constexpr size_t kSymbolTable = 23680;    // 200 x {int32 key, uint32 flags, int64 turns}
    static constexpr size_t kSymbolCount = 200;
    static constexpr size_t kTournamentTable = 26880; // 32 x {int32 key, int32 value}
    static constexpr size_t kTournamentCount = 32;
    static constexpr size_t kRunning = 27136;
    static constexpr size_t kTournamentId = 27140;
    static constexpr size_t kMainPhase = 27144;
    static constexpr size_t kRound = 27145;
    static constexpr size_t kStage = 27146;
    static constexpr size_t kEntrantsA = 27148;      // entrants 0..3
    static constexpr size_t kEntrantsB = 27164;      // entrants 4..7
    static constexpr size_t kEntrantKinds = 27180;
    static constexpr size_t kRoundLists = 27188;     // 4 x 8 int32, -99 = no entry
    static constexpr size_t kPassingScore1 = 27316;
    static constexpr size_t kPassingScore2 = 27320;
    static constexpr int32_t kNoRoundEntry = -99;

    SaveStoryData();
    ~SaveStoryData() override = default;

    uint32_t GetSize() const override { return kSize; }
    void Serialize(uint8_t* destination) override;
    void Deserialize(const uint8_t* bytes, uint32_t length) override;
    const char* GetName() const override { return kName; }
    uint32_t GetBit() const override { return kBit; }
    void Reset() override;

    // Live story state -> image. Table entries past the live containers are written empty.
    void StoreFromStory();
    // Image -> live story state.
    void RestoreToStory();

    SaveImage& Image() { return m_image; }
    const SaveImage& Image() const { return m_image; }

private:
    void ResetAvatar(size_t index);

    SaveImage m_image{kSize};
};

} // namespace Vantor::Velk
