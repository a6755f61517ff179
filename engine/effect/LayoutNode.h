#pragma once
// A layout node: one animated rectangle of a layout file, the emitter of a layout scene. It advances
// its tracks from the sprite renderer's frame step (unless paused), evaluates its position (track 0)
// and scale and rotation (track 1), builds its quad under the renderer's current transform and draws
// it as a four-vertex strip. Nodes live in the renderer's emitter pool.

#include "engine/graphics/Emitter.h"
#include "engine/graphics/SpriteTransform.h"

#include <cstdint>

namespace Vantor {

class TexturePack;

namespace LayoutFile {
struct Key;
struct NodeRecord;
} // namespace LayoutFile

struct LayoutNodeTrack {
    const LayoutFile::Key* keys = nullptr; // null: no track
    const uint8_t* values = nullptr;
    int32_t count = 0;
    int64_t time = 0;   // 32.32 fixed point frames
    int64_t length = 0; // 32.32
    int64_t speed = 0;  // 32.32
    int32_t keyIndex = 0;
    int32_t loopCount = -1; // -1 absent, 0 while the first pass runs
    int32_t loop = 0;
};

using LayoutNodeVertex = SpriteVertex;

namespace LayoutNodeFlag {
constexpr uint32_t kRewind = 0x100;
constexpr uint32_t kPaused = 0x200;
constexpr uint32_t kSizeFromTexture = 0x1000;
} // namespace LayoutNodeFlag

class LayoutNode final : public Emitter {
public:
    static constexpr int32_t kTrackCount = 9;

    // Takes a node from the renderer's emitter pool; null when it is full.
    static LayoutNode* Take();
    // The emitter creator for layout files: takes a node, loads node `index`, sets the texture pack.
    static Emitter* CreateFromLayout(const uint8_t* file, int32_t index, void* texturePack);
    // Installs CreateFromLayout as the emitter creator.
    static void Install();

    // 0, or -4 for an index outside the node table (file null: the current file).
    int32_t Load(int32_t index, const uint8_t* file);
    void Reset();

    void Release() override;
    int32_t GetKind() const override { return kKindLayoutNode; }
    void Rewind() override { Reset(); }
    void Update() override;
    void SetContext(void* context) override { m_texturePack = static_cast<TexturePack*>(context); }
    void SetTechnique(int32_t id, int32_t index) override;
    void AdvanceClock(int64_t value) override;
    void SetClock(int64_t value) override;
    void SetClockSpeed(int64_t value) override;
    bool IsDrawable() const override { return (m_state & kStateQuad) != 0; }
    bool IsFinished() const override { return (m_state & kStateFinished) != 0 || (m_nodeFlags & LayoutNodeFlag::kPaused) != 0; }
    // Draw-list item: the node draws its own quad, a strip of two triangles with 28-byte vertices.
    const SpriteMaterial& GetDrawState() const override { return m_drawState; }
    const SpriteVertex* GetVertices() const override { return m_quad; }
    bool DrawsItself() const override { return true; }
    void DrawSelf(Kestra::EmDrawContext& context) override;
    int64_t GetFirstKey() const override { return m_depth; }
    int64_t GetSecondKey() const override { return 0; }

    LayoutNodeTrack& GetTrack(int32_t index) { return m_tracks[index]; }
    const LayoutNodeTrack& GetTrack(int32_t index) const { return m_tracks[index]; }
    const LayoutNodeVertex* GetQuad() const { return m_quad; }
    const SpriteHitArea& GetHitArea() const { return m_hitArea; }
    // Position (x, y, z, w) at the current track times.
    const float* GetPosition() const { return m_position; }
    uint32_t GetNodeFlags() const { return m_nodeFlags; }
    void SetNodeFlags(uint32_t mask, bool on) { m_nodeFlags = on ? (m_nodeFlags | mask) : (m_nodeFlags & ~mask); }
    uint32_t GetStateWord() const { return m_state; }
    int32_t GetTechniqueId(int32_t which) const { return m_techniques[which]; }
    const char* GetName() const;
    TexturePack* GetTexturePack() const { return m_texturePack; }

    static constexpr uint32_t kStateQuad = 0x1;
    static constexpr uint32_t kStateFinished = 0x2;

private:
    LayoutNode() = default;
    ~LayoutNode() = default;
    void Evaluate();
    static void WrapTrack(LayoutNodeTrack& track);
    static void MoveKeyIndex(LayoutNodeTrack& track);
    static float SegmentFactor(const LayoutNodeTrack& track);

    const uint8_t* m_file = nullptr;
    const LayoutFile::NodeRecord* m_record = nullptr;
    TexturePack* m_texturePack = nullptr;
    float m_rect[4] = {};
    LayoutNodeVertex m_quad[4] = {};
    float m_quadX = 0.0f;
    float m_quadY = 0.0f;
    int64_t m_depth = 0;
    LayoutNodeTrack m_tracks[kTrackCount];
    float m_position[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    float m_scale[5] = {1.0f, 1.0f, 1.0f, 1.0f, 0.0f}; // position scale x, y, size scale x, y, angle
    SpriteHitArea m_hitArea;
    SpriteMaterial m_drawState;
    int32_t m_techniques[3] = {-1, -1, -1};
    uint32_t m_nodeFlags = 0;
    uint32_t m_state = 0;
};

} // namespace Vantor
