#pragma once
// One 2D layout animation: a scene of a layout file instantiated as an effect node tree and stepped
// frame by frame by the pool (LayoutAnimPool). Holders reach a record through a LayoutAnimHandle, the
// bitwise complement of its address (0 = none), and act on it through the per-handle operations
// below or by writing its fields. Main thread only.

#include <cstdint>

namespace Vantor {
class EffectNode;
}

namespace Vantor::Velk {

using LayoutAnimHandle = uint64_t;

namespace LayoutAnimFlag {
constexpr uint32_t Release = 0x1;
constexpr uint32_t Offset = 0x2;
constexpr uint32_t Paused = 0x4;
constexpr uint32_t Hidden = 0x8;
constexpr uint32_t Scale = 0x10;
constexpr uint32_t Keep = 0x20;
constexpr uint32_t Fade = 0x40;
constexpr uint32_t Loop = 0x80;
constexpr uint32_t Colour = 0x100;
constexpr uint32_t StopAtLoopEnd = 0x200;
constexpr uint32_t AuxValue = 0x800;
constexpr uint32_t Reverse = 0x1000;
constexpr uint32_t Finished = 0x2000;
constexpr uint32_t SeparatePass = 0x4000;
constexpr uint32_t UpdateWhenHidden = 0x8000;
constexpr uint32_t Masked = 0x10000;
} // namespace LayoutAnimFlag

struct LayoutAnim {
    LayoutAnim* next;
    Vantor::EffectNode* sceneInstance; // null: no scene instance (free, or its creation failed)
    float frame;
    float finalFrame;
    float patternFrame; // -1: follow frame
    int32_t sceneIndex;
    int32_t sheetId;
    int32_t fileIndex;
    int32_t lifetime;
    uint32_t flags;
    float rangeStart;
    float rangeEnd;
    float loopStart;
    float loopEnd;
    float frameAfterLoop; // -1: hide instead
    float speed;
    float scaleX;
    float scaleY;
    float offset[4];
    float auxValue;
    float fadeValue;
    uint32_t colour; // packed add colour written into the renderer state with Colour
    int32_t layer;
    int32_t playerMask; // 1 player 1, 2 player 2, 3 both, 0 none
    uint8_t inUse;      // taken and not yet purged

    static LayoutAnim* FromHandle(LayoutAnimHandle handle) {
        return handle != 0 ? reinterpret_cast<LayoutAnim*>(~handle) : nullptr;
    }
    static LayoutAnimHandle ToHandle(const LayoutAnim* record) {
        return record != nullptr ? ~reinterpret_cast<LayoutAnimHandle>(record) : 0;
    }

    // Steps the record's frame and pushes it to its node tree.
    static void Advance(LayoutAnim* record);
    // Writes the frame into the node tracks at once (no renderer state, no node update).
    static void ApplyFrame(LayoutAnim* record);
    // True when every present track's end is at or below the frame (tracks 0-8).
    static int32_t AllTracksEnded(const LayoutAnim* record);
    // The node after `node` in pre-order below `root`, or null.
    static Vantor::EffectNode* NextNode(const Vantor::EffectNode* root, const Vantor::EffectNode* node);

    // ---- per-handle operations (handle 0 does nothing) ----
    static void Release(LayoutAnimHandle* holder);
    static void Hide(LayoutAnimHandle handle);
    static void SetVisible(LayoutAnimHandle handle, bool visible);
    static bool IsVisible(LayoutAnimHandle handle);
    static void SetOffset(LayoutAnimHandle handle, float x, float y, float z);
    static void SetPatternFrame(LayoutAnimHandle handle, float frame);
    static void SetReverse(LayoutAnimHandle handle, bool on);
    static void SetLayer(LayoutAnimHandle handle, int32_t layer);
    static void SetLoop(LayoutAnimHandle handle, bool on, float start, float end);
    static void PlayOnce(LayoutAnimHandle handle, float start, float end, float frameAfter);
    static void SeekRange(LayoutAnimHandle handle, float start, float end);
    static int32_t IsFinished(LayoutAnimHandle handle);
    static int32_t HitTest(LayoutAnimHandle handle, float x, float y);
    static void GetPosition(LayoutAnimHandle handle, float out[4]);
};

} // namespace Vantor::Velk
