// The 105 binding kinds: 10 transform and 22 global scene kinds, 37 vertex and 36 pixel value
// kinds, and the four factories that construct them in pool slots.

#include "engine/core/Matrix44.h"
#include "engine/core/SaturatingCast.h"
#include "engine/graphics/DrawContext.h"
#include "engine/graphics/MaterialParam.h"
#include "engine/graphics/MaterialParamSlots.h"
#include "engine/graphics/ParamNameInfo.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <utility>

namespace Vantor {

namespace {

// ---- uploads ----

void MaterialKindVertex(Kestra::EmDrawContext& context, uint32_t reg, const float* data, uint32_t count) {
    context.viewState.sink->SetVertexConstants(reg, data, count);
}

void MaterialKindPixel(Kestra::EmDrawContext& context, uint32_t reg, const float* data, uint32_t count) {
    context.viewState.sink->SetPixelConstants(reg, data, count);
}

void MaterialKindStage(Kestra::EmDrawContext& context, bool pixel, uint32_t reg, const Vector4& v) {
    const float data[4] = {v.x, v.y, v.z, v.w};
    if (pixel) {
        MaterialKindPixel(context, reg, data, 1);
    } else {
        MaterialKindVertex(context, reg, data, 1);
    }
}

// A matrix uploaded transposed: register k holds column k, `columns` registers.
void MaterialKindMatrix(Kestra::EmDrawContext& context, uint32_t reg, const Matrix44& m, uint32_t columns) {
    const Matrix44 transposed = m.Transpose();
    MaterialKindVertex(context, reg, &transposed.m[0][0], columns);
}

// ---- transform kinds ----

template <int Row> class MatrixParamKind final : public SceneParam {
public:
    void Apply(Kestra::EmDrawContext& context) override {
        ViewState& state = context.viewState;
        if constexpr (Row == 0) { // "WVP"
            Matrix44 transposed;
            GetWorldViewProjectionTransposed(state, &transposed);
            MaterialKindVertex(context, 0, &transposed.m[0][0], 4);
        } else if constexpr (Row == 1) { // "VP"
            MaterialKindMatrix(context, 4, state.view * state.projection, 4);
        } else if constexpr (Row == 2) { // "WLP_PM"
            MaterialKindMatrix(context, 24, state.world * GetLightViewProjectionPM(state), 4);
        } else if constexpr (Row == 3) { // "WLPB_PM"
            MaterialKindMatrix(context, 28, state.world * GetLightViewProjectionPM(state) * state.projectedMapBias, 4);
        } else if constexpr (Row == 4) { // "WVP_Prev"
            MaterialKindMatrix(context, 8, state.previousWorld * state.previousView * state.previousProjection, 4);
        } else if constexpr (Row == 5) { // "WIT": the inverse, untransposed
            Matrix44 inverse;
            Matrix44::Inverse(inverse, state.world);
            MaterialKindVertex(context, 12, &inverse.m[0][0], 4);
        } else if constexpr (Row == 6) { // "WV"
            Matrix44 transposed;
            GetWorldViewTransposed(state, &transposed);
            MaterialKindVertex(context, 32, &transposed.m[0][0], 3);
        } else if constexpr (Row == 7) { // "W"
            MaterialKindMatrix(context, 36, state.world, 3);
        } else if constexpr (Row == 8) { // "WLP_SM"
            MaterialKindMatrix(context, 16, state.world * GetLightViewProjectionSM(state), 4);
        } else { // "WLPB_SM"
            MaterialKindMatrix(context, 20, state.world * GetLightViewProjectionSM(state) * state.shadowMapBias, 4);
        }
    }
};

// ---- global kinds ----

// The object-space light vector of light `light`, negated and normalised (unless of length 0).
Vector4 MaterialKindLightVector(const ViewState& state, int32_t light) {
    // Rows 0-2 of W with its upper 3 x 3 block transposed, weighted by the light direction.
    const Matrix44& w = state.world;
    const Vector4& l = state.lightDirections[light & 3];
    Vector4 v;
    v.x = l.x * w.m[0][0] + l.y * w.m[0][1] + l.z * w.m[0][2];
    v.y = l.x * w.m[1][0] + l.y * w.m[1][1] + l.z * w.m[1][2];
    v.z = l.x * w.m[2][0] + l.y * w.m[2][1] + l.z * w.m[2][2];
    v.w = l.x * w.m[0][3] + l.y * w.m[1][3] + l.z * w.m[2][3];
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    if (length != 0.0f) {
        v.x /= length;
        v.y /= length;
        v.z /= length;
        v.w /= length;
    }
    return {-v.x, -v.y, -v.z, -v.w};
}

Vector4 MaterialKindEyePosition(ViewState& state) {
    Matrix44 m = state.GetWorldView();
    m.InvertRigid();
    return {m.m[3][0], m.m[3][1], m.m[3][2], m.m[3][3]};
}

} // namespace

Vector4 ComputeRimLight(const ViewState& state) {
    const Vector4& l = state.lightDirections[0];
    const Matrix44& v = state.view;
    const float d = v.m[0][2] * l.x + v.m[1][2] * l.y + v.m[2][2] * l.z;
    const float h = (1.0f - d) * 0.5f;
    const Vector4& rim = state.rimColour;
    const float c[3] = {rim.x * rim.w, rim.y * rim.w, rim.z * rim.w};
    float out[3];
    for (int i = 0; i < 3; ++i) {
        const float lo = c[i] * state.rimLow;
        const float hi = c[i] * state.rimHigh;
        out[i] = lo + (hi - lo) * h;
    }
    const float low = std::max(state.rimLow, 0.0f);
    const float high = std::max(state.rimHigh, 0.0f);
    return {out[0], out[1], out[2], low + (high - low) * h};
}

namespace {

template <int Row> class GlobalParamKind final : public SceneParam {
public:
    void Apply(Kestra::EmDrawContext& context) override {
        ViewState& state = context.viewState;
        const PacketSink& sink = *state.sink;
        if constexpr (Row == 0) {
            MaterialKindStage(context, false, 93, state.elapsedTime);
        } else if constexpr (Row == 1) {
            MaterialKindStage(context, true, 56, state.elapsedTime);
        } else if constexpr (Row == 2) {
            state.UploadFadeColors();
        } else if constexpr (Row == 3) {
            sink.SetVertexIntConstants(0, &state.skinningFlag, 1);
        } else if constexpr (Row == 4) {
            state.UploadAmbientOcclusion();
        } else if constexpr (Row == 5) {
            state.UploadProjectionScale();
        } else if constexpr (Row >= 6 && Row <= 9) {
            MaterialKindStage(context, false, 58 + 3 * static_cast<uint32_t>(index & 3),
                              MaterialKindLightVector(state, index));
        } else if constexpr (Row >= 10 && Row <= 13) {
            MaterialKindStage(context, true, 21 + 3 * static_cast<uint32_t>(index & 3),
                              MaterialKindLightVector(state, index));
        } else if constexpr (Row == 14) {
            MaterialKindStage(context, false, 70, MaterialKindEyePosition(state));
        } else if constexpr (Row == 15) {
            MaterialKindStage(context, true, 33, MaterialKindEyePosition(state));
        } else if constexpr (Row == 16) {
            MaterialKindStage(context, false, 54, ComputeRimLight(state));
        } else if constexpr (Row == 17) {
            MaterialKindStage(context, true, 17, ComputeRimLight(state));
        } else {
            sink.SetVertexIntConstants(12 + static_cast<uint32_t>(index & 3), &state.userFlags[index & 3], 1);
        }
    }
};

// ---- value kinds ----

enum class ValueFamily : uint8_t {
    Diffuse,
    Specular,
    UniformAmbient,
    Ambient,
    SpecularTerm,
    RimTerm,
    Subsurface,
    Scroll,
    Colour,
    Scale,
    Offset,
    Flags,
    Reflection,
    Fade,
    Incidence,
    Gradient,
    Glare,
    Brush,
    Edge,
};

// What a family answers: its scalar channels (first channel, count, + stride x index), its vector
// channel (-1 none, + index for numbered ones), the first value word both address, and registers.
struct ValueFamilyInfo {
    int32_t firstChannel;
    int32_t channelCount;
    int32_t channelStride; // per index
    int32_t vectorChannel;
    int32_t vectorStride; // per index
    int32_t firstWord;
    int32_t indexWord; // -1: no index
    uint32_t vertexRegister;
    uint32_t pixelRegister;
    uint32_t registerStride; // per index
};

constexpr ValueFamilyInfo kValueFamilies[] = {
    {0, 4, 0, 103, 0, 0, 4, 59, 22, 3},     // diffuse
    {4, 3, 0, 104, 0, 0, 4, 60, 23, 3},     // specular
    {7, 4, 0, 105, 0, 0, -1, 53, 16, 0},    // uniform ambient
    {7, 4, 0, 105, 0, 0, -1, 55, 18, 0},    // ambient (three registers)
    {11, 2, 0, -1, 0, 0, -1, 71, 34, 0},    // specular term
    {13, 2, 0, -1, 0, 0, -1, 72, 35, 0},    // rim term (the vertex kind answers 11, 12)
    {15, 4, 0, 106, 0, 0, -1, 73, 36, 0},   // subsurface
    {19, 2, 2, -1, 0, 1, 0, 74, 37, 1},     // scroll i
    {27, 4, 4, 107, 1, 1, 0, 78, 41, 1},    // colour i
    {59, 4, 4, 115, 1, 0, 4, 86, 49, 1},    // scale i
    {67, 4, 4, 117, 1, 0, 4, 88, 51, 1},    // offset i
    {75, 4, 0, 122, 0, 0, -1, 8, 0, 0},     // flags (vertex integer registers)
    {79, 3, 0, -1, 0, 0, -1, 95, 58, 0},    // reflection
    {82, 2, 0, -1, 0, 0, -1, 90, 53, 0},    // fade
    {84, 3, 0, -1, 0, 0, -1, 91, 54, 0},    // incidence
    {87, 2, 0, -1, 0, 0, -1, 92, 55, 0},    // gradient
    {89, 4, 0, 119, 0, 0, -1, 94, 57, 0},   // glare
    {93, 4, 0, 120, 0, 0, -1, 96, 59, 0},   // brush
    {97, 5, 0, 121, 0, 0, -1, 97, 60, 0},   // edge
};

struct ValueKindRow {
    ValueFamily family;
    int32_t index;
};

constexpr ValueKindRow kVertexValueKindRows[kVertexValueParamCount] = {
    {ValueFamily::Diffuse, 0},      {ValueFamily::Diffuse, 1},    {ValueFamily::Diffuse, 2},
    {ValueFamily::Diffuse, 3},      {ValueFamily::Specular, 0},   {ValueFamily::Specular, 1},
    {ValueFamily::Specular, 2},     {ValueFamily::Specular, 3},   {ValueFamily::UniformAmbient, 0},
    {ValueFamily::Ambient, 0},      {ValueFamily::SpecularTerm, 0}, {ValueFamily::RimTerm, 0},
    {ValueFamily::Subsurface, 0},   {ValueFamily::Scroll, 0},     {ValueFamily::Scroll, 1},
    {ValueFamily::Scroll, 2},       {ValueFamily::Scroll, 3},     {ValueFamily::Colour, 0},
    {ValueFamily::Colour, 1},       {ValueFamily::Colour, 2},     {ValueFamily::Colour, 3},
    {ValueFamily::Colour, 4},       {ValueFamily::Colour, 5},     {ValueFamily::Colour, 6},
    {ValueFamily::Colour, 7},       {ValueFamily::Scale, 0},      {ValueFamily::Scale, 1},
    {ValueFamily::Offset, 0},       {ValueFamily::Offset, 1},     {ValueFamily::Flags, 0},
    {ValueFamily::Reflection, 0},   {ValueFamily::Fade, 0},       {ValueFamily::Incidence, 0},
    {ValueFamily::Gradient, 0},     {ValueFamily::Glare, 0},      {ValueFamily::Brush, 0},
    {ValueFamily::Edge, 0},
};

// The pixel rows are the vertex rows without the flags kind.
constexpr ValueKindRow PixelValueKindRow(int32_t row) {
    return kVertexValueKindRows[row < 29 ? row : row + 1];
}

float MaterialWordFloat(uint32_t word) {
    float value;
    std::memcpy(&value, &word, sizeof(value));
    return value;
}

uint32_t MaterialFloatWord(float value) {
    uint32_t word;
    std::memcpy(&word, &value, sizeof(word));
    return word;
}

void MaterialPutBytes(std::vector<uint8_t>& file, uint64_t value, int bytes, bool bigEndian) {
    for (int i = 0; i < bytes; ++i) {
        const int shift = bigEndian ? (bytes - 1 - i) * 8 : i * 8;
        file.push_back(static_cast<uint8_t>(value >> shift));
    }
}

template <ValueFamily Family, bool Pixel> class ValueParamKind final : public ValueParam {
public:
    static constexpr const ValueFamilyInfo& Info() { return kValueFamilies[static_cast<int>(Family)]; }
    static constexpr bool kFlags = Family == ValueFamily::Flags;

    // Defaults: the channels' defaults, then the family's fixed words.
    explicit ValueParamKind(int32_t kindIndex) {
        const ValueFamilyInfo& info = Info();
        if (info.indexWord >= 0) {
            words[info.indexWord] = static_cast<uint32_t>(kindIndex);
        }
        const int32_t first = FirstChannel();
        for (int32_t k = 0; k < info.channelCount; ++k) {
            const float value = ParamChannelDefault(first + k);
            words[info.firstWord + k] = kFlags ? static_cast<uint32_t>(SaturatingTruncateToInt32(value))
                                               : MaterialFloatWord(value);
        }
        if constexpr (Family == ValueFamily::Specular) {
            words[3] = MaterialFloatWord(1.0f);
        }
        if constexpr (Family == ValueFamily::Edge) {
            const float scale = MaterialWordFloat(words[3]);
            for (int i = 0; i < 3; ++i) {
                words[i] = MaterialFloatWord(MaterialWordFloat(words[i]) * scale);
            }
        }
    }

    int32_t KindIndex() const { return Info().indexWord >= 0 ? static_cast<int32_t>(words[Info().indexWord]) : 0; }

    int32_t FirstChannel() const {
        if constexpr (Family == ValueFamily::RimTerm && !Pixel) {
            return 11; // "Rim_VS" answers the specular-term channels
        }
        return Info().firstChannel + Info().channelStride * KindIndex();
    }

    int32_t VectorChannel() const {
        return Info().vectorChannel < 0 ? -1 : Info().vectorChannel + Info().vectorStride * KindIndex();
    }

    int32_t Components() const {
        const ParamNameInfo* names = Pixel ? kPixelValueParamNames : kVertexValueParamNames;
        for (int32_t row = 0; row < (Pixel ? 36 : 37); ++row) {
            const ValueKindRow kind = Pixel ? PixelValueKindRow(row) : kVertexValueKindRows[row];
            if (kind.family == Family) {
                return names[row].components;
            }
        }
        return 0;
    }

    int32_t GetValue(int32_t channel, void* output, int32_t count) const override {
        const int32_t first = FirstChannel();
        auto* out = static_cast<uint32_t*>(output);
        if (channel >= first && channel < first + Info().channelCount) {
            CopyOut(out, Info().firstWord + channel - first, 1);
            return 1;
        }
        if (channel >= 0 && channel == VectorChannel()) {
            CopyOut(out, Info().firstWord, VectorCount(count));
            return 1;
        }
        return 0;
    }

    int32_t SetValue(int32_t channel, const void* input, int32_t count) override {
        const int32_t first = FirstChannel();
        const auto* in = static_cast<const uint32_t*>(input);
        if (channel >= first && channel < first + Info().channelCount) {
            CopyIn(in, Info().firstWord + channel - first, 1);
            return 1;
        }
        if (channel >= 0 && channel == VectorChannel()) {
            CopyIn(in, Info().firstWord, VectorCount(count));
            return 1;
        }
        return 0;
    }

    int32_t Write(std::vector<uint8_t>& file, bool bigEndian) const override {
        const int32_t first = FirstChannel();
        for (int32_t k = 0; k < Info().channelCount; ++k) {
            const char* name = kParamChannels[first + k].name;
            file.insert(file.end(), name, name + sizeof(kParamChannels[0].name));
            MaterialPutBytes(file, kFlags ? ParamValueType::kInteger : ParamValueType::kFloat, 2, bigEndian);
            MaterialPutBytes(file, 0, 2, bigEndian);
            MaterialPutBytes(file, words[Info().firstWord + k], 4, bigEndian);
        }
        return Info().channelCount;
    }

    void Apply(Kestra::EmDrawContext& context) override {
        ViewState& state = context.viewState;
        const int32_t i = KindIndex() & 7;
        const uint32_t reg =
            (Pixel ? Info().pixelRegister : Info().vertexRegister) + Info().registerStride * static_cast<uint32_t>(i);
        auto f = [this](int word) { return MaterialWordFloat(words[word]); };
        Vector4 out{f(0), f(1), f(2), f(3)};
        if constexpr (Family == ValueFamily::Diffuse || Family == ValueFamily::Specular) {
            const Vector4& c = Family == ValueFamily::Diffuse ? state.lightDiffuse[i & 3] : state.lightSpecular[i & 3];
            if (i == 0) {
                out = {c.x * f(0) * c.w, c.y * f(1) * c.w, c.z * f(2) * c.w, 1.0f};
            } else {
                out = {c.x * c.w, c.y * c.w, c.z * c.w, 1.0f};
            }
        } else if constexpr (Family == ValueFamily::UniformAmbient) {
            const Vector4& c = state.ambientB;
            out = {c.x * f(0) * c.w, c.y * f(1) * c.w, c.z * f(2) * c.w, 1.0f};
        } else if constexpr (Family == ValueFamily::Ambient) {
            state.UpdateAmbientTerms();
            for (uint32_t k = 0; k < 3; ++k) {
                const Vector4& q = state.ambientTerms[k];
                MaterialKindStage(context, Pixel, reg + k, {q.x * f(0), q.y * f(1), q.z * f(2), 1.0f});
            }
            return;
        } else if constexpr (Family == ValueFamily::SpecularTerm || Family == ValueFamily::RimTerm) {
            out = {f(0), f(1), 0.0f, 0.0f};
        } else if constexpr (Family == ValueFamily::Subsurface) {
            const Vector4& c = state.lightDiffuse[0];
            out = {c.x * f(0), c.y * f(1), c.z * f(2), f(3)};
        } else if constexpr (Family == ValueFamily::Scroll) {
            out = (state.overrideMask & (1u << (16 + (i & 3)))) != 0 ? state.scrollOverrides[i & 3]
                                                                     : Vector4{f(1), f(2), 0.0f, 0.0f};
        } else if constexpr (Family == ValueFamily::Colour) {
            out = {f(1), f(2), f(3), f(4)};
            if ((state.overrideMask & (1u << i)) != 0 && i <= 3) {
                out = state.colourOverrides[i];
            }
        } else if constexpr (Family == ValueFamily::Flags) {
            int32_t flags[4];
            std::memcpy(flags, words, sizeof(flags));
            state.sink->SetVertexIntConstants(reg, flags, 4);
            return;
        } else if constexpr (Family == ValueFamily::Brush) {
            if (state.brushOverrideOn != 0) {
                const Vector4& o = state.brushValues;
                const float t = state.brushFactor;
                out = {out.x + (o.x - out.x) * t, out.y + (o.y - out.y) * t, out.z + (o.z - out.z) * t,
                       out.w + (o.w - out.w) * t};
            }
        } else if constexpr (Family == ValueFamily::Edge) {
            out.w = f(4);
            if (state.edgeOverrideOn != 0) {
                const Vector4& o = state.edgeColour;
                const float t = state.edgeFactor;
                out.x += (o.x * o.w - out.x) * t;
                out.y += (o.y * o.w - out.y) * t;
                out.z += (o.z * o.w - out.z) * t;
            }
        }
        MaterialKindStage(context, Pixel, reg, out);
    }

private:
    // Vector moves stop at the family's component count; a negative count moves nothing.
    int32_t VectorCount(int32_t count) const {
        const int32_t limit = std::min(Components(), 5 - Info().firstWord);
        return count < 0 ? 0 : std::min(count, limit);
    }

    void CopyOut(uint32_t* out, int32_t word, int32_t count) const {
        for (int32_t k = 0; k < count; ++k) {
            if constexpr (kFlags) {
                out[k] = MaterialFloatWord(static_cast<float>(static_cast<int32_t>(words[word + k])));
            } else {
                out[k] = words[word + k];
            }
        }
    }

    void CopyIn(const uint32_t* in, int32_t word, int32_t count) {
        for (int32_t k = 0; k < count; ++k) {
            if constexpr (kFlags) {
                words[word + k] = static_cast<uint32_t>(SaturatingTruncateToInt32(MaterialWordFloat(in[k])));
            } else {
                words[word + k] = in[k];
            }
        }
    }
};

// ---- factories ----

template <class Kind, class... Args> Kind* ConstructSceneKind(Args&&... args) {
    static_assert(sizeof(Kind) <= SceneParam::kSlotSize && alignof(Kind) <= 16, "scene binding slot");
    uint32_t handle = GpuHandle::kNone;
    void* slot = MaterialParamSlots::AllocateScene(&handle);
    if (slot == nullptr) {
        return nullptr;
    }
    Kind* kind = new (slot) Kind(std::forward<Args>(args)...);
    kind->handle = handle;
    return kind;
}

template <class Kind> ValueParam* ConstructValueKind(int32_t index) {
    static_assert(sizeof(Kind) <= ValueParam::kSlotSize && alignof(Kind) <= 16, "value binding slot");
    uint32_t handle = GpuHandle::kNone;
    void* slot = MaterialParamSlots::AllocateValue(&handle);
    if (slot == nullptr) {
        return nullptr;
    }
    Kind* kind = new (slot) Kind(index);
    kind->handle = handle;
    return kind;
}

template <bool Pixel> ValueParam* ConstructValueFamily(ValueFamily family, int32_t index) {
    switch (family) {
    case ValueFamily::Diffuse: return ConstructValueKind<ValueParamKind<ValueFamily::Diffuse, Pixel>>(index);
    case ValueFamily::Specular: return ConstructValueKind<ValueParamKind<ValueFamily::Specular, Pixel>>(index);
    case ValueFamily::UniformAmbient:
        return ConstructValueKind<ValueParamKind<ValueFamily::UniformAmbient, Pixel>>(index);
    case ValueFamily::Ambient: return ConstructValueKind<ValueParamKind<ValueFamily::Ambient, Pixel>>(index);
    case ValueFamily::SpecularTerm:
        return ConstructValueKind<ValueParamKind<ValueFamily::SpecularTerm, Pixel>>(index);
    case ValueFamily::RimTerm: return ConstructValueKind<ValueParamKind<ValueFamily::RimTerm, Pixel>>(index);
    case ValueFamily::Subsurface: return ConstructValueKind<ValueParamKind<ValueFamily::Subsurface, Pixel>>(index);
    case ValueFamily::Scroll: return ConstructValueKind<ValueParamKind<ValueFamily::Scroll, Pixel>>(index);
    case ValueFamily::Colour: return ConstructValueKind<ValueParamKind<ValueFamily::Colour, Pixel>>(index);
    case ValueFamily::Scale: return ConstructValueKind<ValueParamKind<ValueFamily::Scale, Pixel>>(index);
    case ValueFamily::Offset: return ConstructValueKind<ValueParamKind<ValueFamily::Offset, Pixel>>(index);
    case ValueFamily::Flags: return ConstructValueKind<ValueParamKind<ValueFamily::Flags, false>>(index);
    case ValueFamily::Reflection: return ConstructValueKind<ValueParamKind<ValueFamily::Reflection, Pixel>>(index);
    case ValueFamily::Fade: return ConstructValueKind<ValueParamKind<ValueFamily::Fade, Pixel>>(index);
    case ValueFamily::Incidence: return ConstructValueKind<ValueParamKind<ValueFamily::Incidence, Pixel>>(index);
    case ValueFamily::Gradient: return ConstructValueKind<ValueParamKind<ValueFamily::Gradient, Pixel>>(index);
    case ValueFamily::Glare: return ConstructValueKind<ValueParamKind<ValueFamily::Glare, Pixel>>(index);
    case ValueFamily::Brush: return ConstructValueKind<ValueParamKind<ValueFamily::Brush, Pixel>>(index);
    case ValueFamily::Edge: return ConstructValueKind<ValueParamKind<ValueFamily::Edge, Pixel>>(index);
    }
    return nullptr;
}

using SceneKindMaker = SceneParam* (*)();

template <int Row> SceneParam* MakeMatrixKind() {
    return ConstructSceneKind<MatrixParamKind<Row>>();
}

template <int Row> SceneParam* MakeGlobalKind() {
    SceneParam* param = ConstructSceneKind<GlobalParamKind<Row>>();
    if (param != nullptr) {
        if constexpr (Row >= 6 && Row <= 13) {
            param->index = (Row - 6) % 4; // light number
        } else if constexpr (Row >= 18) {
            param->index = Row - 18; // flag number
        }
    }
    return param;
}

template <size_t... Rows> constexpr std::array<SceneKindMaker, sizeof...(Rows)> MatrixKindMakers(std::index_sequence<Rows...>) {
    return {&MakeMatrixKind<static_cast<int>(Rows)>...};
}

template <size_t... Rows> constexpr std::array<SceneKindMaker, sizeof...(Rows)> GlobalKindMakers(std::index_sequence<Rows...>) {
    return {&MakeGlobalKind<static_cast<int>(Rows)>...};
}

constexpr auto kMatrixKindMakers = MatrixKindMakers(std::make_index_sequence<kMatrixParamCount>());
constexpr auto kGlobalKindMakers = GlobalKindMakers(std::make_index_sequence<kGlobalParamCount>());

} // namespace

SceneParam* CreateMatrixParam(int32_t row) {
    if (row < 0 || row >= static_cast<int32_t>(kMatrixParamCount)) {
        return nullptr;
    }
    return kMatrixKindMakers[static_cast<size_t>(row)]();
}

SceneParam* CreateGlobalParam(int32_t row) {
    if (row < 0 || row >= static_cast<int32_t>(kGlobalParamCount)) {
        return nullptr;
    }
    return kGlobalKindMakers[static_cast<size_t>(row)]();
}

ValueParam* CreateVertexValueParam(int32_t row) {
    if (row < 0 || row >= static_cast<int32_t>(kVertexValueParamCount)) {
        return nullptr;
    }
    const ValueKindRow kind = kVertexValueKindRows[row];
    return ConstructValueFamily<false>(kind.family, kind.index);
}

ValueParam* CreatePixelValueParam(int32_t row) {
    if (row < 0 || row >= static_cast<int32_t>(kPixelValueParamCount)) {
        return nullptr;
    }
    const ValueKindRow kind = PixelValueKindRow(row);
    return ConstructValueFamily<true>(kind.family, kind.index);
}

} // namespace Vantor
