#pragma once
// Motion players: evaluate one motion of a motion-set image at a fractional frame into a pose
// buffer of per-node vectors, with a per-node mask of the channels the motion drove this time.
// Skeletal sets (kind 0) hold translation, rotation and scale per node; the other kinds plain
// vectors. The image is checked whole at creation and must outlive the player, which never owns
// it. The player, its node list copy, masks and values are one block of the engine heap. One thread
// per player.
//
// Motion-set image (little-endian, offsets from the structure named): 16 header bytes not read;
// kind (u8 at 0x10: 0 skeletal, 1 single-target, 2 and 3 generic), vectors per node of the
// generic kinds (u8 at 0x11), motion count (u16 at 0x12), node block (u32 at 0x14, layout in
// NodeNameList.h, plus 8-byte mirror entries {u32 flags, i16 target}), motion table (u32 at 0x18,
// one u32 per motion from the image start, 0 = none). Motion record: tag (u16), key frame width
// (u8 at 2: 0 u8, 1 u16, 2 i32), value format (u8 at 3: 0 four u8, 1 four halves, 2 four f32),
// frame count (u32 at 4), track count (u32 at 8), track table (u32 at 12, from the record). Track:
// node (u16), channel count (u16 at 2), channel table (u32 at 4, from the track). Channel: type
// (u8; kind 0: 0 translation, 1 quaternion, 2 scale, 4 Euler radians; else the vector index), key
// count (u32 at 4, at least 1), key frames (u32 at 8) and values (u32 at 12), from the channel.

#include "engine/core/model/NodeNameList.h"

#include <cstdint>

namespace Vantor {

// The key l of keys[0..count-1] (ascending) at or before `target` as the binary search finds it,
// with its key frame and the gap to the next key (0 for the last key). One per key frame width.
uint32_t FindKeyInterval(const uint8_t* keys, uint32_t count, int32_t target, int32_t* keyFrame, int32_t* gap);
uint32_t FindKeyInterval(const uint16_t* keys, uint32_t count, int32_t target, int32_t* keyFrame, int32_t* gap);
uint32_t FindKeyInterval(const int32_t* keys, uint32_t count, int32_t target, int32_t* keyFrame, int32_t* gap);

struct alignas(16) MotionVector {
    float v[4];
};

class MotionPlayer;

// Two players to mix into a third: `first` at weight 0, `second` at weight 1. Flag bit 0 keeps the
// destination's mask of a node one source cannot supply (clear: the mask becomes 0).
struct MotionBlendDesc {
    MotionPlayer* first = nullptr;
    MotionPlayer* second = nullptr;
    float weight = 0.0f;
    uint32_t flags = 0;
};

class MotionPlayer {
public:
    static constexpr uint32_t kHeaderBytes = 0x1C;
    static constexpr uint32_t kKind = 0x10;
    static constexpr uint32_t kVectorsPerNode = 0x11;
    static constexpr uint32_t kMotionCount = 0x12;
    static constexpr uint32_t kNodeBlock = 0x14;
    static constexpr uint32_t kMotionTable = 0x18;

    // Channel mask bits of skeletal motions.
    static constexpr int32_t kTranslationBit = 1 << 0;
    static constexpr int32_t kRotationBit = 1 << 1;
    static constexpr int32_t kScaleBit = 1 << 2;
    static constexpr int32_t kEulerBit = 1 << 4;

    // A player over the image (`size` bytes), no motion current; null (logged) for a null image, an
    // image without node block, any offset, count, record, key or value array outside the image, a
    // kind above 3, or when memory runs out.
    static MotionPlayer* Create(const uint8_t* image, uint64_t size);
    // Destroys the player and frees its block (null does nothing).
    static void Destroy(MotionPlayer* player);

    virtual ~MotionPlayer();
    MotionPlayer(const MotionPlayer&) = delete;
    MotionPlayer& operator=(const MotionPlayer&) = delete;

    // Selects the motion (the same index keeps everything); an unknown one leaves no motion. The
    // frame goes to 0.
    void SetMotion(uint32_t index);
    // Sets the frame, wrapped by the end frame when looping, else clamped to [0, end]; returns the
    // stored frame when looping, else the argument.
    float SetFrame(float frame);
    // Evaluates the current motion at the current frame: 1, or 0 when nothing was done.
    int32_t Apply();
    // Copies the source's masks and vectors node by node of the same name (a node without one gets
    // mask 0 and the identity): 1, or 0 for a null source or another kind.
    int32_t CopyFrom(const MotionPlayer* source);
    // Mixes the pose buffers of the two players by the weight into `destination` (which may be
    // one of them): weights at or below 0 copy the first, at or above 1 the second. 0 for missing
    // players, different kinds, or kinds 2 and 3.
    static int32_t Blend(MotionPlayer* destination, const MotionBlendDesc* desc);

    // Vectors per node of the pose buffer for a kind (3, 3, 4, 8).
    static int32_t VectorsPerNode(int32_t kind);

    int32_t GetKind() const { return m_kind; }
    int32_t GetMotionTag() const { return m_motionTag; }
    int32_t GetMotionCount() const { return m_motionCount; }
    int32_t GetMotionIndex() const { return m_motionIndex; }
    float GetEndFrame() const { return m_endFrame; }
    float GetFrame() const { return m_frame; }
    int32_t GetNodeCount() const { return m_nodes->Count(); }
    const NodeNameList& GetNodes() const { return *m_nodes; }
    // Maps of this player's nodes onto other node lists by name.
    BoneRetargetCache& GetNodeMaps() { return *m_nodeMaps; }
    int32_t GetStride() const { return m_stride; }
    // Node -1 is the front entry (mask 0, identity values).
    int32_t* Masks() { return m_masks; }
    MotionVector* Values(int32_t node) { return m_values + static_cast<int64_t>(node) * m_stride; }
    MotionVector* Values() { return m_values; }

    int32_t loop = 0;
    int32_t mirror = 0;

private:
    MotionPlayer() = default;
    const uint8_t* MirrorTable() const;
    void BlendSkeletal(const MotionBlendDesc& desc);
    void BlendSingleTarget(const MotionBlendDesc& desc);

    int32_t m_kind = 0;
    int32_t m_motionTag = 0;
    BoneRetargetCache* m_nodeMaps = nullptr; // placed in the block, over a copy of the node list
    const NodeNameList* m_nodes = nullptr;
    int32_t* m_masks = nullptr;      // node -1 valid
    MotionVector* m_values = nullptr; // node -1 valid
    int32_t m_stride = 3;
    const uint8_t* m_image = nullptr;
    int32_t m_motionCount = 0;
    int32_t m_motionIndex = -1;
    const uint8_t* m_motion = nullptr;
    float m_endFrame = 0.0f;
    float m_frame = 0.0f;
};

} // namespace Vantor
