#include "engine/graphics/MotionPlayer.h"

#include "engine/core/Heap.h"
#include "engine/core/ImageBytes.h"
#include "engine/core/Log.h"
#include "engine/core/Quaternion.h"
#include "engine/graphics/HalfToFloat.h"

#include <cmath>
#include <cstring>
#include <new>

namespace Vantor {

namespace {

constexpr const char* kMotionLogChannel = "Motion";
constexpr float kKeyEpsilon = 1.1920929e-7f;
constexpr float kPi = 3.1415927f;

uint64_t MotionRaise16(uint64_t value) {
    return (value + 15) & ~uint64_t{15};
}

template <class T> T ReadAt(const uint8_t* at) {
    T value;
    std::memcpy(&value, at, sizeof(T));
    return value;
}

bool RefuseMotionSet(const char* what) {
    LogPrint(kMotionLogChannel, "motion-set image refused: %s", what);
    return false;
}

constexpr uint32_t KeyWidth(uint8_t width) {
    return width == 0 ? 1u : width == 1 ? 2u : 4u;
}

constexpr uint32_t ValueBytes(uint8_t format) {
    return format == 0 ? 4u : format == 1 ? 8u : 16u;
}

// Every motion record, track, channel, key frame array and value array inside the image.
bool CheckMotions(const ImageBytes& bytes, uint32_t motionCount, uint32_t table) {
    if (table == 0) {
        return true;
    }
    if (!bytes.FitsArray(table, motionCount, 4)) {
        return RefuseMotionSet("motion table outside the image");
    }
    for (uint32_t m = 0; m < motionCount; ++m) {
        uint32_t record = 0;
        bytes.Read(table + 4 * uint64_t{m}, &record);
        if (record == 0) {
            continue;
        }
        uint8_t width = 0;
        uint8_t format = 0;
        uint32_t trackCount = 0;
        uint32_t tracks = 0;
        if (!bytes.Fits(record, 16)) {
            return RefuseMotionSet("motion record outside the image");
        }
        bytes.Read(uint64_t{record} + 2, &width);
        bytes.Read(uint64_t{record} + 3, &format);
        bytes.Read(uint64_t{record} + 8, &trackCount);
        bytes.Read(uint64_t{record} + 12, &tracks);
        if (width > 2) {
            return RefuseMotionSet("unknown key frame width");
        }
        if (!bytes.FitsArray(uint64_t{record} + tracks, trackCount, 4)) {
            return RefuseMotionSet("track table outside the image");
        }
        for (uint32_t t = 0; t < trackCount; ++t) {
            uint32_t trackOffset = 0;
            bytes.Read(uint64_t{record} + tracks + 4 * uint64_t{t}, &trackOffset);
            const uint64_t track = uint64_t{record} + trackOffset;
            uint16_t channelCount = 0;
            uint32_t channels = 0;
            if (!bytes.Fits(track, 8)) {
                return RefuseMotionSet("track outside the image");
            }
            bytes.Read(track + 2, &channelCount);
            bytes.Read(track + 4, &channels);
            if (!bytes.FitsArray(track + channels, channelCount, 4)) {
                return RefuseMotionSet("channel table outside the image");
            }
            for (uint32_t c = 0; c < channelCount; ++c) {
                uint32_t channelOffset = 0;
                bytes.Read(track + channels + 4 * uint64_t{c}, &channelOffset);
                const uint64_t channel = track + channelOffset;
                uint32_t keys = 0;
                uint32_t frames = 0;
                uint32_t values = 0;
                if (!bytes.Fits(channel, 16)) {
                    return RefuseMotionSet("channel outside the image");
                }
                bytes.Read(channel + 4, &keys);
                bytes.Read(channel + 8, &frames);
                bytes.Read(channel + 12, &values);
                if (keys == 0 || !bytes.FitsArray(channel + frames, keys, KeyWidth(width)) ||
                    (format <= 2 && !bytes.FitsArray(channel + values, keys, ValueBytes(format)))) {
                    return RefuseMotionSet("channel keys or values outside the image");
                }
            }
        }
    }
    return true;
}

template <class Key>
uint32_t SearchKeys(const Key* keys, uint32_t count, int32_t target, int32_t* keyFrame, int32_t* gap) {
    auto key = [keys](uint32_t i) { return static_cast<int64_t>(ReadAt<Key>(reinterpret_cast<const uint8_t*>(keys + i))); };
    if (count <= 1) {
        *keyFrame = static_cast<int32_t>(key(0));
        *gap = 0;
        return 0;
    }
    int64_t lo = 0;
    int64_t hi = count;
    int64_t p = (static_cast<int64_t>(count) - 1) >> 1;
    while (p != static_cast<int64_t>(count) - 1) {
        const int64_t e = key(static_cast<uint32_t>(p)) - target;
        if (e == 0 || (key(static_cast<uint32_t>(p + 1)) - target) * e < 0) {
            break;
        }
        if (e < 0) {
            lo = p + 1;
        } else {
            hi = p;
        }
        if (hi == lo) {
            break;
        }
        p = lo + ((hi - lo - 1) >> 1);
    }
    // A target before the first key stops with hi = lo = 0.
    if (p < 0) {
        p = 0;
    }
    const auto l = static_cast<uint32_t>(p);
    *keyFrame = static_cast<int32_t>(key(l));
    *gap = l + 1 < count ? static_cast<int32_t>(key(l + 1) - key(l)) : 0;
    return l;
}

// One channel's values in one value format.
template <uint8_t Format> struct ValueReader {
    static constexpr uint32_t kBytes = ValueBytes(Format);
    static void Read(const uint8_t* values, uint32_t index, float (&out)[4]) {
        const uint8_t* at = values + kBytes * uint64_t{index};
        if constexpr (Format == 0) {
            for (int lane = 0; lane < 4; ++lane) {
                out[lane] = static_cast<float>(at[lane]);
            }
        } else if constexpr (Format == 1) {
            for (int lane = 0; lane < 4; ++lane) {
                out[lane] = HalfToFloat(ReadAt<uint16_t>(at + 2 * lane));
            }
        } else {
            std::memcpy(out, at, 16);
        }
    }
    static bool Same(const uint8_t* values, uint32_t a, uint32_t b) {
        if constexpr (Format == 1) {
            return std::memcmp(values + kBytes * uint64_t{a}, values + kBytes * uint64_t{b}, kBytes) == 0;
        } else {
            float x[4];
            float y[4];
            Read(values, a, x);
            Read(values, b, y);
            return x[0] == y[0] && x[1] == y[1] && x[2] == y[2] && x[3] == y[3];
        }
    }
};

enum class KeyChoice { kFirst, kInterpolate, kLast };

struct ChannelView {
    uint8_t type;
    uint32_t keys;
    const uint8_t* frames;
    const uint8_t* values;
};

ChannelView ReadChannel(const uint8_t* channel) {
    return ChannelView{channel[0], ReadAt<uint32_t>(channel + 4), channel + ReadAt<uint32_t>(channel + 8),
                       channel + ReadAt<uint32_t>(channel + 12)};
}

uint32_t FindKey(uint8_t width, const uint8_t* frames, uint32_t keys, int32_t target, int32_t* keyFrame, int32_t* gap) {
    switch (width) {
    case 0:
        return FindKeyInterval(frames, keys, target, keyFrame, gap);
    case 1:
        return FindKeyInterval(reinterpret_cast<const uint16_t*>(frames), keys, target, keyFrame, gap);
    default:
        return FindKeyInterval(reinterpret_cast<const int32_t*>(frames), keys, target, keyFrame, gap);
    }
}

// Where the frame falls among a channel's keys: the key to read alone (`blend` false) or the key
// to blend from with its weight.
struct KeySpot {
    uint32_t key = 0;
    bool blend = false;
    float u = 0.0f;
};

KeySpot LocateKey(KeyChoice choice, uint8_t width, const ChannelView& channel, float frame) {
    KeySpot spot;
    if (choice == KeyChoice::kFirst) {
        return spot;
    }
    if (choice == KeyChoice::kLast) {
        spot.key = channel.keys - 1;
        return spot;
    }
    int32_t keyFrame = 0;
    int32_t gap = 0;
    spot.key = FindKey(width, channel.frames, channel.keys, static_cast<int32_t>(frame), &keyFrame, &gap);
    const float k = static_cast<float>(keyFrame);
    if (std::fabs(k - frame) < kKeyEpsilon || spot.key + 1 >= channel.keys || gap == 0) {
        return spot;
    }
    spot.blend = true;
    spot.u = (frame - k) / static_cast<float>(gap);
    return spot;
}

void ApplyAngleCode(float& angle, uint32_t code) {
    switch (code) {
    case 1:
        angle = -angle;
        break;
    case 2:
        angle = kPi - angle;
        break;
    case 3:
        angle = -kPi - angle;
        break;
    default:
        break;
    }
}

void MirrorAngles(float (&angles)[4], uint32_t flags) {
    for (int axis = 0; axis < 3; ++axis) {
        ApplyAngleCode(angles[axis], (flags >> (16 + 5 * axis)) & 31u);
    }
}

Quaternion EulerQuaternion(const float (&angles)[4]) {
    Quaternion q;
    QuaternionFromEuler(&q, angles[0], angles[1], angles[2]);
    return q;
}

void StoreQuaternion(float* out, const Quaternion& q) {
    out[0] = q.x;
    out[1] = q.y;
    out[2] = q.z;
    out[3] = q.w;
}

// Clears the node masks, then hands each track of a motion record to `visit` (node, track, channel
// count, channel offsets).
template <class Visit>
void ForEachTrack(const uint8_t* record, int32_t nodes, int32_t* masks, Visit&& visit) {
    const uint32_t trackCount = ReadAt<uint32_t>(record + 8);
    const uint8_t* tracks = record + ReadAt<uint32_t>(record + 12);
    for (int32_t n = 0; n < nodes; ++n) {
        masks[n] = 0;
    }
    for (uint32_t t = 0; t < trackCount; ++t) {
        const uint8_t* track = record + ReadAt<uint32_t>(tracks + 4 * uint64_t{t});
        visit(ReadAt<uint16_t>(track), track, ReadAt<uint16_t>(track + 2), track + ReadAt<uint32_t>(track + 4));
    }
}

// Writes a four-lane channel value at the key spot: key `a` itself, or `a` blended linearly toward the
// next key.
template <class Reader>
void StoreLinear(const ChannelView& channel, const KeySpot& spot, const float (&a)[4], float* slot) {
    if (spot.blend) {
        float b[4];
        Reader::Read(channel.values, spot.key + 1, b);
        for (int lane = 0; lane < 4; ++lane) {
            slot[lane] = a[lane] + (b[lane] - a[lane]) * spot.u;
        }
    } else {
        std::memcpy(slot, a, 16);
    }
}

template <uint8_t Format, bool Mirror>
void EvaluateSkeletal(const uint8_t* record, KeyChoice choice, float frame, int32_t nodes, int32_t* masks,
                      MotionVector* values, const uint8_t* mirrorTable) {
    using Reader = ValueReader<Format>;
    const uint8_t width = record[2];
    ForEachTrack(record, nodes, masks, [&](uint16_t node, const uint8_t* track, uint16_t channelCount,
                                           const uint8_t* channels) {
        int32_t target = node;
        uint32_t mirrorFlags = 0;
        if constexpr (Mirror) {
            if (node >= nodes) {
                return;
            }
            mirrorFlags = ReadAt<uint32_t>(mirrorTable + 8 * uint64_t{node});
            const int16_t mirrored = ReadAt<int16_t>(mirrorTable + 8 * uint64_t{node} + 4);
            if (mirrored >= 0) {
                target = mirrored;
            }
        }
        if (target >= nodes) {
            return;
        }
        MotionVector* out = values + static_cast<int64_t>(target) * 3;
        for (uint32_t c = 0; c < channelCount; ++c) {
            const ChannelView channel = ReadChannel(track + ReadAt<uint32_t>(channels + 4 * uint64_t{c}));
            masks[target] |= 1 << (channel.type & 31);
            const KeySpot spot = LocateKey(choice, width, channel, frame);
            float a[4];
            Reader::Read(channel.values, spot.key, a);
            switch (channel.type) {
            case 0:
            case 2: {
                float* slot = out[channel.type == 0 ? 0 : 2].v;
                StoreLinear<Reader>(channel, spot, a, slot);
                if (Mirror && channel.type == 0) {
                    for (int axis = 0; axis < 3; ++axis) {
                        if (((mirrorFlags >> (5 * axis)) & 31u) != 0) {
                            slot[axis] = -slot[axis];
                        }
                    }
                }
                break;
            }
            case 1: {
                Quaternion q{a[0], a[1], a[2], a[3]};
                if (spot.blend && !Reader::Same(channel.values, spot.key, spot.key + 1)) {
                    float b[4];
                    Reader::Read(channel.values, spot.key + 1, b);
                    Quaternion::Slerp(&q, Quaternion{a[0], a[1], a[2], a[3]}, Quaternion{b[0], b[1], b[2], b[3]},
                                      spot.u);
                }
                if constexpr (Mirror) {
                    float angles[4] = {};
                    q.ToEulerAngles(&angles[0], &angles[1], &angles[2]);
                    MirrorAngles(angles, mirrorFlags);
                    q = EulerQuaternion(angles);
                }
                StoreQuaternion(out[1].v, q);
                break;
            }
            case 4: {
                if constexpr (Mirror) {
                    MirrorAngles(a, mirrorFlags);
                }
                const Quaternion q0 = EulerQuaternion(a);
                if (!spot.blend) {
                    StoreQuaternion(out[1].v, q0);
                    break;
                }
                float b[4];
                Reader::Read(channel.values, spot.key + 1, b);
                if constexpr (Mirror) {
                    MirrorAngles(b, mirrorFlags);
                }
                const Quaternion q1 = EulerQuaternion(b);
                StoreQuaternion(out[1].v, Quaternion{q0.x + (q1.x - q0.x) * spot.u, q0.y + (q1.y - q0.y) * spot.u,
                                                     q0.z + (q1.z - q0.z) * spot.u, q0.w + (q1.w - q0.w) * spot.u});
                break;
            }
            default:
                break;
            }
        }
    });
}

template <uint8_t Format>
void EvaluateGeneric(const uint8_t* record, KeyChoice choice, float frame, int32_t vectorsPerNode, int32_t stride,
                     int32_t nodes, int32_t* masks, MotionVector* values) {
    using Reader = ValueReader<Format>;
    const uint8_t width = record[2];
    ForEachTrack(record, nodes, masks, [&](uint16_t node, const uint8_t* track, uint16_t channelCount,
                                           const uint8_t* channels) {
        if (node >= nodes) {
            return;
        }
        for (uint32_t c = 0; c < channelCount; ++c) {
            const ChannelView channel = ReadChannel(track + ReadAt<uint32_t>(channels + 4 * uint64_t{c}));
            masks[node] |= 1 << (channel.type & 31);
            if (channel.type >= vectorsPerNode || vectorsPerNode > stride) {
                continue;
            }
            const KeySpot spot = LocateKey(choice, width, channel, frame);
            float a[4];
            Reader::Read(channel.values, spot.key, a);
            StoreLinear<Reader>(channel, spot, a, values[static_cast<int64_t>(node) * vectorsPerNode + channel.type].v);
        }
    });
}

template <bool Mirror>
void EvaluateSkeletalFormat(uint8_t format, const uint8_t* record, KeyChoice choice, float frame, int32_t nodes,
                            int32_t* masks, MotionVector* values, const uint8_t* mirrorTable) {
    switch (format) {
    case 0:
        EvaluateSkeletal<0, Mirror>(record, choice, frame, nodes, masks, values, mirrorTable);
        break;
    case 1:
        EvaluateSkeletal<1, Mirror>(record, choice, frame, nodes, masks, values, mirrorTable);
        break;
    case 2:
        EvaluateSkeletal<2, Mirror>(record, choice, frame, nodes, masks, values, mirrorTable);
        break;
    default:
        break;
    }
}

} // namespace

uint32_t FindKeyInterval(const uint8_t* keys, uint32_t count, int32_t target, int32_t* keyFrame, int32_t* gap) {
    return SearchKeys(keys, count, target, keyFrame, gap);
}

uint32_t FindKeyInterval(const uint16_t* keys, uint32_t count, int32_t target, int32_t* keyFrame, int32_t* gap) {
    return SearchKeys(keys, count, target, keyFrame, gap);
}

uint32_t FindKeyInterval(const int32_t* keys, uint32_t count, int32_t target, int32_t* keyFrame, int32_t* gap) {
    return SearchKeys(keys, count, target, keyFrame, gap);
}

int32_t MotionPlayer::VectorsPerNode(int32_t kind) {
    return kind == 2 ? 4 : kind == 3 ? 8 : 3;
}

MotionPlayer* MotionPlayer::Create(const uint8_t* image, uint64_t size) {
    const ImageBytes bytes(image, size);
    if (image == nullptr || !bytes.Fits(0, kHeaderBytes)) {
        return nullptr;
    }
    const uint8_t kind = image[kKind];
    const uint16_t motionCount = ReadAt<uint16_t>(image + kMotionCount);
    const uint32_t nodeBlock = ReadAt<uint32_t>(image + kNodeBlock);
    const uint32_t motionTable = ReadAt<uint32_t>(image + kMotionTable);
    if (nodeBlock == 0) {
        return nullptr;
    }
    if (kind > 3) {
        RefuseMotionSet("unknown kind");
        return nullptr;
    }
    if (!MotionSetNodeList::Check(image, size, nodeBlock)) {
        RefuseMotionSet("node block outside the image");
        return nullptr;
    }
    if (!CheckMotions(bytes, motionCount, motionTable)) {
        return nullptr;
    }
    const MotionSetNodeList list(image + nodeBlock);
    const auto nodes = static_cast<uint64_t>(list.Count());
    const int32_t stride = VectorsPerNode(kind);
    const uint64_t fields = MotionRaise16(sizeof(MotionPlayer));
    const uint64_t listBytes = MotionRaise16(sizeof(BoneRetargetCache));
    const uint64_t maskBytes = MotionRaise16(4 * (nodes + 1));
    const uint64_t valueBytes = sizeof(MotionVector) * (nodes + 1) * static_cast<uint64_t>(stride);
    void* block = Allocate(fields + listBytes + maskBytes + valueBytes, 16, 0, -1, 0);
    if (block == nullptr) {
        return nullptr;
    }
    auto* base = static_cast<uint8_t*>(block);
    auto* player = new (block) MotionPlayer();
    player->m_kind = kind;
    player->m_stride = stride;
    player->m_nodeMaps = new (base + fields) BoneRetargetCache(list);
    player->m_nodes = &player->m_nodeMaps->GetSourceList();
    player->m_masks = new (base + fields + listBytes) int32_t[nodes + 1]() + 1;
    auto* values = new (base + fields + listBytes + maskBytes) MotionVector[(nodes + 1) * static_cast<uint64_t>(stride)]();
    player->m_values = values + stride;
    if (kind == 0) {
        for (uint64_t n = 0; n <= nodes; ++n) {
            MotionVector* entry = values + n * 3;
            entry[0] = MotionVector{{0, 0, 0, 1}};
            entry[1] = MotionVector{{0, 0, 0, 1}};
            entry[2] = MotionVector{{1, 1, 1, 1}};
        }
    }
    player->m_image = image;
    player->m_motionCount = motionCount;
    return player;
}

void MotionPlayer::Destroy(MotionPlayer* player) {
    if (player != nullptr) {
        player->~MotionPlayer();
        Free(player);
    }
}

MotionPlayer::~MotionPlayer() {
    if (m_nodeMaps != nullptr) {
        m_nodeMaps->~BoneRetargetCache();
        m_nodeMaps = nullptr;
        m_nodes = nullptr;
    }
}

int32_t MotionPlayer::CopyFrom(const MotionPlayer* source) {
    if (source == this) {
        return 1;
    }
    if (source == nullptr || source->m_kind != m_kind) {
        return 0;
    }
    const int32_t nodes = m_nodes->Count();
    const BoneRetargetMap* map = m_nodeMaps->Get(*source->m_nodes);
    if (map != nullptr && map->IsIdentity() != 0 && source->m_nodes->Count() >= nodes) {
        std::memcpy(m_masks, source->m_masks, sizeof(int32_t) * static_cast<size_t>(nodes));
        std::memcpy(m_values, source->m_values, sizeof(MotionVector) * static_cast<size_t>(nodes) * m_stride);
        return 1;
    }
    for (int32_t i = 0; i < nodes; ++i) {
        int32_t j = map != nullptr ? map->GetTargetBone(i) : -1;
        if (j >= source->m_nodes->Count()) {
            j = -1;
        }
        m_masks[i] = source->m_masks[j];
        std::memcpy(m_values + static_cast<int64_t>(i) * m_stride, source->m_values + static_cast<int64_t>(j) * m_stride,
                    sizeof(MotionVector) * static_cast<size_t>(m_stride));
    }
    return 1;
}

int32_t MotionPlayer::Blend(MotionPlayer* destination, const MotionBlendDesc* desc) {
    if (destination == nullptr || desc == nullptr) {
        return 0;
    }
    const float weight = desc->weight;
    if (!(weight > 0.0f)) {
        return destination->CopyFrom(desc->first);
    }
    if (weight >= 1.0f) {
        return destination->CopyFrom(desc->second);
    }
    if (desc->first == nullptr || desc->second == nullptr || desc->first->m_kind != destination->m_kind ||
        desc->second->m_kind != destination->m_kind) {
        return 0;
    }
    switch (destination->m_kind) {
    case 0:
        destination->BlendSkeletal(*desc);
        return 1;
    case 1:
        destination->BlendSingleTarget(*desc);
        return 1;
    default:
        return 0;
    }
}

void MotionPlayer::BlendSkeletal(const MotionBlendDesc& desc) {
    const MotionPlayer& first = *desc.first;
    const MotionPlayer& second = *desc.second;
    const float w = desc.weight;
    const BoneRetargetMap* mapA = m_nodeMaps->Get(*first.m_nodes);
    const BoneRetargetMap* mapB = m_nodeMaps->Get(*second.m_nodes);
    const BoneTransform* restA = first.m_nodes->GetRestPose();
    const BoneTransform* restB = second.m_nodes->GetRestPose();
    // A list without rest pose stands in the identity transform for the channel it lacks.
    static const BoneTransform kIdentity;
    auto restVector = [](const BoneTransform* rest, int32_t node, int32_t component) {
        const BoneTransform& transform = rest != nullptr ? rest[node] : kIdentity;
        const float* lanes = component == 0 ? transform.position : component == 1 ? transform.rotation : transform.scale;
        MotionVector vector;
        std::memcpy(vector.v, lanes, 16);
        return vector;
    };
    const int32_t nodes = m_nodes->Count();
    for (int32_t i = 0; i < nodes; ++i) {
        const int32_t h = mapA != nullptr ? mapA->GetTargetBone(i) : -1;
        const int32_t l = mapB != nullptr ? mapB->GetTargetBone(i) : -1;
        if (h < 0 || l < 0 || h >= first.m_nodes->Count() || l >= second.m_nodes->Count()) {
            if ((desc.flags & 1u) == 0) {
                m_masks[i] = 0;
            }
            continue;
        }
        const int32_t fa = first.m_masks[h];
        const int32_t fb = second.m_masks[l];
        const int32_t f = fa | fb;
        MotionVector* out = m_values + static_cast<int64_t>(i) * 3;
        for (int32_t component = 0; component < 3; ++component) {
            const int32_t bit = 1 << component;
            if ((f & bit) == 0) {
                continue;
            }
            const MotionVector a =
                (fa & bit) != 0 ? first.m_values[static_cast<int64_t>(h) * 3 + component] : restVector(restA, h, component);
            const MotionVector b = (fb & bit) != 0 ? second.m_values[static_cast<int64_t>(l) * 3 + component]
                                                   : restVector(restB, l, component);
            if (component == 1) {
                Quaternion q;
                Quaternion::Slerp(&q, Quaternion{a.v[0], a.v[1], a.v[2], a.v[3]},
                                  Quaternion{b.v[0], b.v[1], b.v[2], b.v[3]}, w);
                StoreQuaternion(out[1].v, q);
            } else {
                for (int lane = 0; lane < 4; ++lane) {
                    out[component].v[lane] = a.v[lane] + (b.v[lane] - a.v[lane]) * w;
                }
            }
        }
        m_masks[i] = f;
    }
}

void MotionPlayer::BlendSingleTarget(const MotionBlendDesc& desc) {
    const MotionPlayer& first = *desc.first;
    const MotionPlayer& second = *desc.second;
    const float w = desc.weight;
    if (m_nodes->Count() == 0 || first.m_nodes->Count() == 0 || second.m_nodes->Count() == 0) {
        return;
    }
    const int32_t fa = first.m_masks[0];
    const int32_t fb = second.m_masks[0];
    const int32_t f = fa | fb;
    m_masks[0] = f;
    const MotionVector fallback{{0, 0, 0, 1}};
    for (int32_t component = 0; component < 3; ++component) {
        const int32_t bit = 1 << component;
        if ((f & bit) == 0) {
            continue;
        }
        MotionVector a = (fa & bit) != 0 ? first.m_values[component] : fallback;
        MotionVector b = (fb & bit) != 0 ? second.m_values[component] : fallback;
        const int lanes = component == 2 ? 2 : 4;
        if (component == 2) {
            a.v[2] = b.v[2] = 0.0f;
            a.v[3] = b.v[3] = 1.0f;
        }
        for (int lane = 0; lane < lanes; ++lane) {
            m_values[component].v[lane] = a.v[lane] + (b.v[lane] - a.v[lane]) * w;
        }
    }
}

void MotionPlayer::SetMotion(uint32_t index) {
    if (static_cast<int64_t>(index) == m_motionIndex) {
        return;
    }
    const uint8_t* record = nullptr;
    if (m_image != nullptr && index < static_cast<uint32_t>(m_motionCount)) {
        const uint32_t table = ReadAt<uint32_t>(m_image + kMotionTable);
        const uint32_t offset = table != 0 ? ReadAt<uint32_t>(m_image + table + 4 * uint64_t{index}) : 0;
        record = offset != 0 ? m_image + offset : nullptr;
    }
    m_motion = record;
    if (record != nullptr) {
        m_motionIndex = static_cast<int32_t>(index);
        m_endFrame = static_cast<float>(ReadAt<uint32_t>(record + 4) - 1u);
        m_motionTag = ReadAt<uint16_t>(record);
    } else {
        m_motionIndex = -1;
        m_endFrame = 0.0f;
        m_motionTag = 0;
    }
    m_frame = 0.0f;
}

float MotionPlayer::SetFrame(float frame) {
    if (frame == m_frame || std::isnan(frame) || std::isnan(m_frame) || !(m_endFrame > 0.0f)) {
        return frame;
    }
    if (loop != 0) {
        float wrapped = std::fmod(frame, m_endFrame);
        if (wrapped < 0.0f) {
            wrapped += m_endFrame;
        }
        m_frame = wrapped;
        return m_frame;
    }
    m_frame = frame < 0.0f ? 0.0f : frame > m_endFrame ? m_endFrame : frame;
    return frame;
}

const uint8_t* MotionPlayer::MirrorTable() const {
    const uint32_t block = ReadAt<uint32_t>(m_image + kNodeBlock);
    const uint32_t table = block != 0 ? ReadAt<uint32_t>(m_image + block + MotionSetNodeList::kMirrorTable) : 0;
    return table != 0 ? m_image + block + table : nullptr;
}

int32_t MotionPlayer::Apply() {
    if (m_motion == nullptr || m_image == nullptr) {
        return 0;
    }
    const uint32_t frameCount = ReadAt<uint32_t>(m_motion + 4);
    const auto truncated = static_cast<uint32_t>(static_cast<int64_t>(m_frame));
    const KeyChoice choice = truncated == 0                 ? KeyChoice::kFirst
                             : truncated < frameCount - 1u ? KeyChoice::kInterpolate
                                                           : KeyChoice::kLast;
    const uint8_t format = m_motion[3];
    const int32_t nodes = m_nodes->Count();
    if (m_kind != 0) {
        const int32_t vectorsPerNode = m_image[kVectorsPerNode];
        switch (format) {
        case 0:
            EvaluateGeneric<0>(m_motion, choice, m_frame, vectorsPerNode, m_stride, nodes, m_masks, m_values);
            break;
        case 1:
            EvaluateGeneric<1>(m_motion, choice, m_frame, vectorsPerNode, m_stride, nodes, m_masks, m_values);
            break;
        case 2:
            EvaluateGeneric<2>(m_motion, choice, m_frame, vectorsPerNode, m_stride, nodes, m_masks, m_values);
            break;
        default:
            break;
        }
        return 1;
    }
    if (mirror != 0) {
        const uint8_t* table = MirrorTable();
        if (table == nullptr) {
            return 0;
        }
        EvaluateSkeletalFormat<true>(format, m_motion, choice, m_frame, nodes, m_masks, m_values, table);
        return 1;
    }
    EvaluateSkeletalFormat<false>(format, m_motion, choice, m_frame, nodes, m_masks, m_values, nullptr);
    return 1;
}

} // namespace Vantor
