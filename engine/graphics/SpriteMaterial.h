#pragma once
// What a sprite draw is made of as the sprite renderer's draw list sees it: the 28-byte vertex,
// the draw state an item is drawn with (texture, blend, technique, sampler bytes, alpha reference,
// matrix), the five-bit sampler-state code that selects one of the renderer's sixteen sampler
// states, and the interface through which items reach the list.

#include <cstdint>

namespace Vantor {

class GpuObject;
namespace Kestra {
class EmDrawContext;
} // namespace Kestra

struct SpriteVertex {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    uint32_t colour = 0xFFFFFFFFu;
    uint32_t secondColour = 0x00FFFFFFu;
    float u = 0.0f;
    float v = 0.0f;
};
static_assert(sizeof(SpriteVertex) == 28);

// Engine values of the sampler bytes.
namespace SpriteSampler {
constexpr uint8_t kAddressWrap = 1;
constexpr uint8_t kAddressClamp = 3;
constexpr uint8_t kFilterNone = 0;
constexpr uint8_t kFilterPoint = 1;
constexpr uint8_t kFilterLinear = 2;
constexpr uint32_t kInvalid = 0x80000000u;
constexpr int32_t kCodeCount = 16;
} // namespace SpriteSampler

// The five sampler bytes of a draw state, or the fields a code stands for (-1: no valid value).
struct SpriteSamplerFields {
    int32_t addressU = 0;
    int32_t addressV = 0;
    int32_t minFilter = 0;
    int32_t magFilter = 0;
    int32_t mipFilter = 0;
};

// Bit 0: U clamp (else wrap); bit 1: V clamp; bit 2: minification linear (else point); bit 3:
// magnification linear; bit 4: a mip filter, for which no state exists. A field with a value
// outside its two columns sets bit 31 (the code is invalid).
uint32_t EncodeSpriteSampler(const SpriteSamplerFields& fields);
// The fields of the code's low five bits; a mip bit gives -1 for the mip filter.
SpriteSamplerFields DecodeSpriteSampler(uint32_t code);

// The material of one sprite draw (an emitter as the binder sees it): texture holder, blend word,
// technique, the five sampler bytes (U, V, minification, magnification, mip), alpha reference and
// draw matrix, with an optional sampler handle that overrides the bytes.
struct SpriteMaterial {
    // Pointer to the texture slot (null: no texture, unbound when bound; a null slot binds nothing).
    GpuObject* const* texture = nullptr;
    uint32_t blend = 0x01220122u;
    uint32_t extraBlends[4] = {}; // carried for the sprite techniques' shaders
    int16_t technique = 0;
    uint8_t addressU = SpriteSampler::kAddressWrap;
    uint8_t addressV = SpriteSampler::kAddressWrap;
    uint8_t minFilter = SpriteSampler::kFilterLinear;
    uint8_t magFilter = SpriteSampler::kFilterLinear;
    uint8_t mipFilter = SpriteSampler::kFilterNone;
    uint32_t alphaReference = 256; // 256 or more: alpha test off
    uint32_t word = 0;             // carried for the shaders
    float matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    uint32_t sampler = 0xFFFFFFFFu; // sampler handle override; -1: the five bytes choose

    // A previous material that forces every step of BindChanges.
    static SpriteMaterial Neutral();

    GpuObject* GetTexture() const { return texture != nullptr ? *texture : nullptr; }
    SpriteSamplerFields GetSamplerFields() const {
        return SpriteSamplerFields{addressU, addressV, minFilter, magFilter, mipFilter};
    }
    // True when a run may share one draw: equal texture, technique and U/V addressing, blend word,
    // the other sampler bytes, alpha reference and every matrix element (as floats: a NaN never
    // matches).
    bool DrawsLike(const SpriteMaterial& other) const;
    // Texture (or unbinding), sampler, blend word, technique, alpha test and draw matrix, in that
    // order.
    void Bind(Kestra::EmDrawContext& context) const;
    // The steps of Bind whose inputs differ from `previous` (null: as Neutral()).
    void BindChanges(Kestra::EmDrawContext& context, const SpriteMaterial* previous) const;
    // The override handle at pixel sampler slot 0, else the renderer's table entry of the sampler
    // bytes; nothing without a sampler pool or for bytes without a table entry.
    void BindSampler(Kestra::EmDrawContext& context) const;
    // Releases the override handle through the sampler pool; the override becomes -1.
    void ReleaseSampler();
};

// out = in moved half a pixel left and up for the render manager's current size (transpose,
// translate by (-1/W, 1/H, 0), transpose back). out may be in.
void ApplyHalfPixelOffset(float out[16], const float in[16]);

// One of the nine per-emitter slot records of the effect library's emitters.
struct EmitterSlotRecord {
    uint64_t first = 0;
    uint64_t second = 0;
    uint8_t bytes[28] = {};
    int32_t value = -1;
    uint64_t last = 0;

    // Two null values, 28 zero bytes, -1, a null value.
    void Reset() { *this = EmitterSlotRecord(); }
};
static_assert(sizeof(EmitterSlotRecord) == 56, "emitter slot records are 56 bytes");

// Four vertices in strip order with UVs (0, 0), (1, 0), (0, 1), (1, 1).
struct SpriteQuad {
    SpriteVertex vertices[4];
    uint64_t extra[2] = {};

    SpriteQuad() { Reset(); }
    void Reset();
    // The four vertices copied into command memory and drawn as a strip of two triangles.
    void Draw(Kestra::EmDrawContext& context) const;
};

// One entry of the sprite renderer's draw list (an effect emitter). The list holds it, not owns it.
class SpriteDrawItem {
public:
    virtual ~SpriteDrawItem() = default;
    virtual const SpriteMaterial& GetDrawState() const = 0;
    // The item's four vertices in strip order.
    virtual const SpriteVertex* GetVertices() const = 0;
    // True when the item draws itself (DrawSelf) instead of joining a run.
    virtual bool DrawsItself() const = 0;
    virtual void DrawSelf(Kestra::EmDrawContext& context) = 0;
    virtual int64_t GetFirstKey() const = 0;
    virtual int64_t GetSecondKey() const = 0;
};

} // namespace Vantor
