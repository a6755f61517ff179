#include "engine/effect/LayoutNode.h"

#include "engine/graphics/DrawContext.h"
#include "engine/graphics/LayoutFile.h"
#include "engine/graphics/SpriteRenderer.h"

#include <cmath>
#include <cstring>
#include <new>

namespace Vantor {

static_assert(sizeof(LayoutNode) <= SpriteRenderer::kEmitterBytes, "a layout node fits its pool item");

namespace {

constexpr float kLayoutNodeDegToRad = 0.017453292f;

int64_t LayoutNodeFixedMultiply(int64_t a, int64_t b) {
    return static_cast<int64_t>((static_cast<__int128>(a) * b) >> 32);
}

float LayoutNodeFixedToFloat(int64_t value) {
    return static_cast<float>(static_cast<uint32_t>(value)) / 4294967296.0f + static_cast<float>(value >> 32);
}

void LayoutNodeStartTrack(LayoutNodeTrack& track, const uint8_t* file, const LayoutFile::TrackHeader& header,
                          const LayoutFile::TrackArrays& arrays, bool loop) {
    if (arrays.keys == 0) {
        return;
    }
    track.keys = reinterpret_cast<const LayoutFile::Key*>(file + arrays.keys);
    track.values = file + arrays.values;
    track.count = header.count;
    track.length = static_cast<int64_t>(header.length) << 32;
    track.time = 0;
    track.speed = int64_t{1} << 32;
    track.keyIndex = 0;
    track.loopCount = 0;
    track.loop = loop ? 1 : 0;
}

const float* LayoutNodeValue(const LayoutNodeTrack& track, int32_t index) {
    return reinterpret_cast<const float*>(track.values + static_cast<size_t>(index) * LayoutFile::kValueBytes);
}

} // namespace

LayoutNode* LayoutNode::Take() {
    void* item = SpriteRenderer::GetInstance().GetEmitterPool().Take();
    return item != nullptr ? new (item) LayoutNode() : nullptr;
}

Emitter* LayoutNode::CreateFromLayout(const uint8_t* file, int32_t index, void* texturePack) {
    LayoutNode* node = Take();
    if (node == nullptr) {
        return nullptr;
    }
    if (node->Load(index, file) < 0) {
        node->Release();
        return nullptr;
    }
    node->SetContext(texturePack);
    return node;
}

void LayoutNode::Install() {
    SetEmitterCreator(&LayoutNode::CreateFromLayout);
}

void LayoutNode::Release() {
    this->~LayoutNode();
    SpriteRenderer::GetInstance().GetEmitterPool().Give(this);
}

int32_t LayoutNode::Load(int32_t index, const uint8_t* file) {
    if (file == nullptr) {
        file = m_file;
    }
    if (file == nullptr) {
        return -4;
    }
    const LayoutFile::NodeRecord* record = LayoutFile::GetNode(file, index);
    if (record == nullptr) {
        return -4;
    }
    m_file = file;
    m_record = record;
    Reset();
    return 0;
}

const char* LayoutNode::GetName() const {
    return m_record != nullptr ? m_record->name : "";
}

void LayoutNode::Reset() {
    if (m_record == nullptr) {
        return;
    }
    m_nodeFlags = m_record->flags;
    m_state = kStateQuad;
    for (LayoutNodeTrack& track : m_tracks) {
        track = LayoutNodeTrack{};
    }
    if (const auto* a = LayoutFile::At<LayoutFile::TwoTrackBlock>(m_file, m_record->blockA)) {
        LayoutNodeStartTrack(m_tracks[0], m_file, a->first, a->firstArrays, (a->flags & 2u) != 0);
        LayoutNodeStartTrack(m_tracks[1], m_file, a->second, a->secondArrays, (a->flags & 1u) != 0);
    }
    if (const auto* b = LayoutFile::At<LayoutFile::TwoTrackBlock>(m_file, m_record->blockB)) {
        LayoutNodeStartTrack(m_tracks[2], m_file, b->first, b->firstArrays, (b->flags & 2u) != 0);
        LayoutNodeStartTrack(m_tracks[3], m_file, b->second, b->secondArrays, (b->flags & 1u) != 0);
    }
    if (const auto* c = LayoutFile::At<LayoutFile::ChildBlock>(m_file, m_record->blockC)) {
        // Following tracks take their values from the node's own tracks; they hold no keys.
        if ((c->flags & 0x10u) != 0) {
            m_state |= (1u << 25) | (1u << 20);
        } else {
            LayoutNodeStartTrack(m_tracks[4], m_file, c->track4, c->track4Arrays, (c->flags & 2u) != 0);
        }
        if ((c->flags & 0x08u) != 0) {
            m_state |= (1u << 26) | (1u << 21);
        } else {
            LayoutNodeStartTrack(m_tracks[5], m_file, c->track5, c->track5Arrays, (c->flags & 1u) != 0);
        }
        if ((c->flags & 0x20u) != 0) {
            m_state |= (1u << 27) | (1u << 22);
        } else {
            LayoutNodeStartTrack(m_tracks[6], m_file, c->track6, c->track6Arrays, (c->flags & 4u) != 0);
        }
    }
    if (const auto* d = LayoutFile::At<LayoutFile::SingleTrackBlock>(m_file, m_record->blockD)) {
        LayoutNodeStartTrack(m_tracks[7], m_file, d->track, d->arrays, (d->flags & 1u) != 0);
    }
    if (const auto* e = LayoutFile::At<LayoutFile::SingleTrackBlock>(m_file, m_record->blockE)) {
        LayoutNodeStartTrack(m_tracks[8], m_file, e->track, e->arrays, (e->flags & 1u) != 0);
    }
    for (int32_t n = 0; n < kTrackCount; ++n) {
        if (m_tracks[n].keys != nullptr) {
            m_state |= 1u << (16 + n);
        }
    }
    std::memcpy(m_rect, m_record->rect, sizeof(m_rect));
    SpriteRenderer& renderer = SpriteRenderer::GetInstance();
    for (int32_t i = 0; i < 3; ++i) {
        if (m_techniques[i] < 0) {
            m_techniques[i] = renderer.GetTechnique(i);
        }
    }
    Evaluate();
    if ((m_nodeFlags & LayoutNodeFlag::kSizeFromTexture) == 0 && m_rect[0] == 0.0f && m_rect[1] == 0.0f &&
        m_rect[2] == 0.0f && m_rect[3] == 0.0f) {
        m_state &= ~kStateQuad;
    }
}

void LayoutNode::WrapTrack(LayoutNodeTrack& track) {
    // A looping track without length cannot wrap; it is treated as not looping.
    const bool loop = track.loop != 0 && track.length > 0;
    if (track.time >= track.length) {
        if (loop) {
            track.time %= track.length;
            if (track.loopCount < 0x7FFFFFFE) {
                ++track.loopCount;
            }
        } else {
            track.time = track.length;
            track.loopCount = 1;
        }
    } else if (track.time < 0) {
        if (loop) {
            const double factor = 1.0 + static_cast<double>(-track.time) / static_cast<double>(track.length);
            track.time += static_cast<int64_t>(static_cast<double>(track.length) * factor);
            if (track.loopCount > 0) {
                --track.loopCount;
            }
        } else {
            track.time = 0;
            track.loopCount = 0;
        }
    }
}

void LayoutNode::MoveKeyIndex(LayoutNodeTrack& track) {
    const int64_t frame = track.time >> 32;
    int32_t index = track.keyIndex;
    for (;;) {
        if (index <= 0 && track.keys[0].frame > frame) {
            index = 0;
            break;
        }
        if (track.keys[index].frame > frame) {
            --index;
            if (index <= 0) {
                index = 0;
                break;
            }
        } else if (index + 1 >= track.count) {
            index = track.count - 1;
            break;
        } else if (track.keys[index + 1].frame > frame) {
            break;
        } else {
            ++index;
        }
    }
    track.keyIndex = index;
}

float LayoutNode::SegmentFactor(const LayoutNodeTrack& track) {
    const int32_t next = (track.keyIndex + 1) % track.count;
    const int64_t start = static_cast<int64_t>(track.keys[track.keyIndex].frame) << 32;
    const int64_t end = next > track.keyIndex ? static_cast<int64_t>(track.keys[next].frame) << 32 : track.length;
    if (end <= start) {
        return 0.0f; // an empty segment has no blend
    }
    return LayoutNodeFixedToFloat(track.time - start) / LayoutNodeFixedToFloat(end - start);
}

void LayoutNode::Update() {
    if ((m_nodeFlags & LayoutNodeFlag::kPaused) == 0) {
        const int64_t step = SpriteRenderer::GetInstance().GetFrameStepFixed();
        for (LayoutNodeTrack& track : m_tracks) {
            if (track.keys != nullptr) {
                track.time += LayoutNodeFixedMultiply(track.speed, step);
            }
        }
    }
    bool running = false;
    for (const LayoutNodeTrack& track : m_tracks) {
        if (track.loopCount == 0) {
            running = true;
        }
    }
    if (running) {
        m_state &= ~kStateFinished;
    } else if ((m_nodeFlags & LayoutNodeFlag::kRewind) != 0) {
        const int64_t length = static_cast<int64_t>(m_record != nullptr ? m_record->length : 0) << 32;
        for (LayoutNodeTrack& track : m_tracks) {
            if (track.keys != nullptr) {
                track.time -= length;
            }
        }
        m_state &= ~kStateFinished;
    } else {
        m_state |= kStateFinished;
    }
    for (LayoutNodeTrack& track : m_tracks) {
        if (track.keys != nullptr) {
            WrapTrack(track);
            MoveKeyIndex(track);
        }
    }
    Evaluate();
}

void LayoutNode::Evaluate() {
    m_position[0] = 0.0f;
    m_position[1] = 0.0f;
    m_position[2] = 0.0f;
    m_position[3] = 1.0f;
    const float defaultScale[5] = {1.0f, 1.0f, 1.0f, 1.0f, 0.0f};
    std::memcpy(m_scale, defaultScale, sizeof(m_scale));
    if (const LayoutNodeTrack& track = m_tracks[0]; track.keys != nullptr) {
        const float* a = LayoutNodeValue(track, track.keyIndex);
        if (track.keys[track.keyIndex].interpolation == 0) {
            std::memcpy(m_position, a, sizeof(m_position));
        } else {
            const float* b = LayoutNodeValue(track, (track.keyIndex + 1) % track.count);
            const float u = SegmentFactor(track);
            for (int i = 0; i < 4; ++i) {
                m_position[i] = a[i] + (b[i] - a[i]) * u;
            }
        }
    }
    if (const LayoutNodeTrack& track = m_tracks[1]; track.keys != nullptr) {
        const float* a = LayoutNodeValue(track, track.keyIndex);
        if (track.keys[track.keyIndex].interpolation == 0) {
            std::memcpy(m_scale, a, sizeof(m_scale));
        } else {
            const float* b = LayoutNodeValue(track, (track.keyIndex + 1) % track.count);
            const float u = SegmentFactor(track);
            for (int i = 0; i < 5; ++i) {
                m_scale[i] = (1.0f - u) * a[i] + u * b[i];
            }
        }
    }
    if ((m_state & kStateQuad) == 0) {
        return;
    }
    float px = m_position[0];
    float py = m_position[1];
    float pz = m_position[2];
    float sizeX = m_scale[2];
    float sizeY = m_scale[3];
    float angle = m_scale[4];
    AcquireSpriteLock();
    if (const SpriteTransform* current = SpriteRenderer::GetInstance().TopTransform()) {
        current->TransformPoint(px, py, pz);
        if ((current->flags & SpriteTransformFlag::kReplaceScale) != 0) {
            sizeX = current->scaleX;
            sizeY = current->scaleY;
            angle = current->rotation;
        } else {
            sizeX *= current->scaleX;
            sizeY *= current->scaleY;
            angle += current->rotation;
        }
    }
    ReleaseSpriteLock();
    const float corners[4][2] = {{m_rect[0] * sizeX, m_rect[1] * sizeY},
                                 {m_rect[2] * sizeX, m_rect[1] * sizeY},
                                 {m_rect[0] * sizeX, m_rect[3] * sizeY},
                                 {m_rect[2] * sizeX, m_rect[3] * sizeY}};
    static constexpr float kCornerUv[4][2] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}};
    const float r = angle * kLayoutNodeDegToRad;
    for (int i = 0; i < 4; ++i) {
        float x = corners[i][0];
        float y = corners[i][1];
        if (angle != 0.0f) {
            const float rx = x * std::cos(r) - y * std::sin(r);
            y = x * std::sin(r) + y * std::cos(r);
            x = rx;
        }
        m_quad[i] = LayoutNodeVertex{x + px, y + py, 0.0f, 0xFFFFFFFFu, 0u, kCornerUv[i][0], kCornerUv[i][1]};
    }
    m_quadX = px;
    m_quadY = py;
    m_depth = static_cast<int64_t>(static_cast<double>(pz) * 4294967296.0);
    m_hitArea.kind = 1;
    m_hitArea.left = m_rect[0];
    m_hitArea.top = m_rect[1];
    m_hitArea.right = m_rect[2];
    m_hitArea.bottom = m_rect[3];
    m_hitArea.originX = px;
    m_hitArea.originY = py;
    m_hitArea.scaleX = sizeX;
    m_hitArea.scaleY = sizeY;
    m_hitArea.rotation = angle;
}

void LayoutNode::SetTechnique(int32_t id, int32_t index) {
    if (index >= 0 && index < 3) {
        m_techniques[index] = id;
    }
}

void LayoutNode::AdvanceClock(int64_t value) {
    for (LayoutNodeTrack& track : m_tracks) {
        track.time += value;
    }
}

void LayoutNode::SetClock(int64_t value) {
    for (LayoutNodeTrack& track : m_tracks) {
        track.time = value;
    }
}

void LayoutNode::SetClockSpeed(int64_t value) {
    for (LayoutNodeTrack& track : m_tracks) {
        track.speed = value;
    }
}

void LayoutNode::DrawSelf(Kestra::EmDrawContext& context) {
    if ((m_state & kStateQuad) == 0) {
        return;
    }
    Vantor::CommandWriter* writer = context.commandContext.GetWriter();
    if (writer == nullptr) {
        return;
    }
    // The vertices travel in the command stream: the node may change before the stream is executed.
    void* copy = writer->AllocateAligned(sizeof(m_quad), 16);
    if (copy == nullptr) {
        return;
    }
    std::memcpy(copy, m_quad, sizeof(m_quad));
    context.commandContext.Draw(5, 2, copy, sizeof(LayoutNodeVertex));
}

} // namespace Vantor
