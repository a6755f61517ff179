#pragma once
// A character's lip sync: plays one track of the slot's mouth key file (".amk") at a time on the
// slot's lip motion player, whose motions are the mouth shapes in rows of six (motion 0 is the rest
// shape). A change of shape is shown half-mixed with the shape before it. The form tracks and flag
// handlers also read and set the current mouth pattern and two flag bytes. Main thread only.
//
// Mouth key file (little-endian, offsets from the file start): byte 0 the preparation marker ('!'
// once prepared), "AMK" at 1, a word at 4 that must be non-zero, track count (i32 at 20), track
// table offset (u32 at 24). Track (16 bytes): frame count (i32), key count (i32 at 4), key table
// offset (u32 at 12). Key (4 bytes, sorted by frame, the first at frame 0): frame (i16), column (i8
// at 2, 0-5), row (i8 at 3). The header, the track table and the key tables are checked against
// the image before use; a bad image is not used (logged).

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace Vantor {
class MotionPlayer;
} // namespace Vantor

namespace Vantor::Velk {

class FileHandle;

class LipSync {
public:
    // Seconds of the current frame (the application's game clock by default).
    using FrameStepSource = float (*)();

    LipSync();
    ~LipSync();
    LipSync(const LipSync&) = delete;
    LipSync& operator=(const LipSync&) = delete;

    // The mouth key image (not copied; it must outlive the object): prepared once, then checked. A
    // request the object held is released. A bad image leaves none (logged).
    void SetKeyImage(uint8_t* image, size_t size);
    // Stores the player as the current mouth player; a second player over the same animation image
    // (the one the player was created over) keeps the shape shown before the last change.
    void Bind(std::shared_ptr<MotionPlayer> player, const uint8_t* animation, uint64_t animationSize);
    std::shared_ptr<MotionPlayer> GetMouthPlayer() const { return m_current; }
    MotionPlayer* GetPreviousPlayer() const { return m_previous.get(); }
    // Starts track t: nothing without an image, with a zero word at 4, a track out of range or a
    // track without keys.
    void StartTrack(int32_t track);
    // Advances the playing track (time moves once per frame: the stepped flag) and poses the mouth.
    void Update();
    // Drops the key image, both players and the key request.
    void Reset();

    static void SetFrameStepSource(FrameStepSource source);

    // Values the animator and the tests read.
    bool IsPlaying() const { return m_playing != 0; }
    int32_t GetTrack() const { return m_track; }
    float GetTrackFrame() const { return m_trackFrame; }
    float GetElapsed() const { return m_elapsed; }
    float GetDuration() const { return m_duration; }
    bool IsTiming() const { return m_timing != 0; }
    bool HasKeyImage() const { return m_image != nullptr; }
    // The mouth shape the last Update chose.
    int32_t GetMouth() const { return m_mouth; }

    int32_t idleMouth = 0;
    uint8_t blend = 1;
    // Cleared by the animator's lip stage once per frame before Update.
    uint8_t stepped = 0;

    // What the form tracks and flag handlers use: the mouth pattern they set, two flag bytes, and
    // whether the animator has its pattern data (patternCount patterns then).
    int32_t mouthPattern = 0;
    std::array<uint8_t, 2> flags{};
    bool hasPatterns = false;
    int32_t patternCount = 0;

private:
    struct Track {
        int32_t frameCount;
        int32_t keyCount;
        uint32_t keys;
    };
    bool ReadTrack(int32_t index, Track* out) const;
    void Select(MotionPlayer& player, int32_t motion);

    uint8_t* m_image = nullptr;
    size_t m_size = 0;
    std::shared_ptr<MotionPlayer> m_current;
    std::shared_ptr<MotionPlayer> m_previous;
    FileHandle* m_keyRequest = nullptr; // owned
    int32_t m_track = 0;
    float m_trackFrame = 0.0f;
    uint8_t m_playing = 0;
    float m_elapsed = 0.0f;
    float m_duration = 0.0f;
    uint8_t m_timing = 0;
    int32_t m_mouth = 0;
};

} // namespace Vantor::Velk
