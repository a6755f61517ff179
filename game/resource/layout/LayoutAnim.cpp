#include "game/resource/layout/LayoutAnim.h"

#include "engine/effect/LayoutNode.h"
#include "engine/graphics/EffectNode.h"
#include "engine/graphics/Emitter.h"
#include "engine/graphics/SpriteRenderer.h"
#include "engine/graphics/SpriteTransform.h"
#include "game/resource/layout/LayoutAnimManager.h"
#include "game/resource/layout/LayoutAnimPool.h"

#include <cmath>
#include <limits>

namespace Vantor::Velk {

namespace {

// frame x 2^32 as 32.32 fixed point; NaN gives 0 and values beyond the range are clamped.
int64_t LayoutAnimFrameToFixed(float frame) {
    return SpriteFixedFromFloat(frame);
}

Vantor::LayoutNode* LayoutAnimNodeOf(const Vantor::EffectNode* node) {
    Vantor::Emitter* emitter = node->GetEmitter();
    return emitter != nullptr && emitter->GetKind() == Vantor::Emitter::kKindLayoutNode
               ? static_cast<Vantor::LayoutNode*>(emitter)
               : nullptr;
}

float LayoutAnimTrackEnd(const Vantor::LayoutNodeTrack& track) {
    return static_cast<float>(static_cast<uint32_t>(track.length)) / 4294967296.0f +
           static_cast<float>(track.length >> 32);
}

} // namespace

Vantor::EffectNode* LayoutAnim::NextNode(const Vantor::EffectNode* root, const Vantor::EffectNode* node) {
    if (node == nullptr) {
        return nullptr;
    }
    if (node->GetFirstChild() != nullptr) {
        return node->GetFirstChild();
    }
    while (node != nullptr && node != root) {
        if (node->GetNextSibling() != nullptr) {
            return node->GetNextSibling();
        }
        node = node->GetParent();
    }
    return nullptr;
}

void LayoutAnim::Advance(LayoutAnim* record) {
    using namespace LayoutAnimFlag;
    const bool reverse = (record->flags & Reverse) != 0;
    if ((record->flags & Paused) == 0) {
        record->frame += reverse ? -record->speed : record->speed;
        if ((record->flags & Loop) != 0) {
            if (reverse ? record->frame < record->loopEnd : record->frame > record->loopEnd) {
                record->frame = record->loopStart;
            }
        } else if ((record->flags & StopAtLoopEnd) != 0) {
            if (reverse ? record->frame < record->loopEnd : record->frame > record->loopEnd) {
                record->flags = (record->flags & ~StopAtLoopEnd) | Paused;
                if (record->frameAfterLoop != -1.0f) {
                    record->frame = record->frameAfterLoop;
                } else {
                    record->frame = 0.0f;
                    record->flags |= Hidden;
                }
            }
        } else if (!reverse) {
            if (record->rangeEnd >= 0.0f && record->frame > record->rangeEnd) {
                record->frame = record->rangeEnd;
            }
        } else {
            const float bound = record->rangeEnd >= 0.0f ? record->rangeEnd : 0.0f;
            if (record->frame < bound) {
                record->frame = bound;
            }
        }
    }
    if ((record->flags & Hidden) != 0 && (record->flags & UpdateWhenHidden) == 0) {
        return;
    }
    Vantor::PushSpriteTransform();
    int64_t t = LayoutAnimFrameToFixed(record->frame);
    if (t < 0) {
        record->frame = 0.0f;
        t = 0;
    }
    const int64_t p = LayoutAnimFrameToFixed(record->patternFrame);
    Vantor::SpriteTransform* top = Vantor::SpriteRenderer::GetInstance().TopTransform();
    for (Vantor::EffectNode* node = record->sceneInstance; node != nullptr;
         node = NextNode(record->sceneInstance, node)) {
        if (Vantor::LayoutNode* drawable = LayoutAnimNodeOf(node)) {
            drawable->SetNodeFlags(Vantor::LayoutNodeFlag::kPaused, true);
            for (int32_t n = 0; n < Vantor::LayoutNode::kTrackCount; ++n) {
                drawable->GetTrack(n).time = (n == 3 && record->patternFrame >= 0.0f) ? p : t;
            }
        }
        if (top != nullptr) {
            if ((record->flags & Offset) != 0) {
                top->x = record->offset[0];
                top->y = record->offset[1];
                top->z = record->offset[2];
            }
            if ((record->flags & Scale) != 0) {
                top->scaleX = record->scaleX;
                top->scaleY = record->scaleY;
            }
            if ((record->flags & Colour) != 0) {
                top->SetPackedAddColour(record->colour);
            }
        }
    }
    if (record->sceneInstance != nullptr) {
        record->sceneInstance->Update();
    }
    Vantor::PopSpriteTransform();
}

void LayoutAnim::ApplyFrame(LayoutAnim* record) {
    if (record == nullptr) {
        return;
    }
    const int64_t t = LayoutAnimFrameToFixed(record->frame);
    for (Vantor::EffectNode* node = record->sceneInstance; node != nullptr;
         node = NextNode(record->sceneInstance, node)) {
        if (Vantor::LayoutNode* drawable = LayoutAnimNodeOf(node)) {
            for (int32_t n = 0; n < Vantor::LayoutNode::kTrackCount; ++n) {
                if (n != 3) {
                    drawable->GetTrack(n).time = t;
                }
            }
        }
    }
}

int32_t LayoutAnim::AllTracksEnded(const LayoutAnim* record) {
    for (Vantor::EffectNode* node = record->sceneInstance; node != nullptr;
         node = NextNode(record->sceneInstance, node)) {
        if (const Vantor::LayoutNode* drawable = LayoutAnimNodeOf(node)) {
            for (int32_t n = 0; n < Vantor::LayoutNode::kTrackCount; ++n) {
                if (n == 3 && record->patternFrame >= 0.0f) {
                    continue;
                }
                const Vantor::LayoutNodeTrack& track = drawable->GetTrack(n);
                if (track.keys != nullptr && LayoutAnimTrackEnd(track) > record->frame) {
                    return 0;
                }
            }
        }
    }
    return 1;
}

// ---- per-handle operations ---------------------------------------------------------------------

void LayoutAnim::Release(LayoutAnimHandle* holder) {
    if (holder == nullptr || *holder == 0) {
        return;
    }
    // A handle that outlived its pool (after Terminate) only gets zeroed.
    LayoutAnimManager* manager = LayoutAnimManager::GetInstance();
    LayoutAnim* record = FromHandle(*holder);
    if (manager != nullptr && manager->pool != nullptr && manager->pool->Owns(record)) {
        record->flags |= LayoutAnimFlag::Release;
    }
    *holder = 0;
}

void LayoutAnim::Hide(LayoutAnimHandle handle) {
    if (LayoutAnim* record = FromHandle(handle)) {
        record->flags |= LayoutAnimFlag::Hidden;
    }
}

void LayoutAnim::SetVisible(LayoutAnimHandle handle, bool visible) {
    if (LayoutAnim* record = FromHandle(handle)) {
        record->flags = visible ? (record->flags & ~LayoutAnimFlag::Hidden) : (record->flags | LayoutAnimFlag::Hidden);
    }
}

bool LayoutAnim::IsVisible(LayoutAnimHandle handle) {
    const LayoutAnim* record = FromHandle(handle);
    return record != nullptr && (record->flags & LayoutAnimFlag::Hidden) == 0;
}

void LayoutAnim::SetOffset(LayoutAnimHandle handle, float x, float y, float z) {
    if (LayoutAnim* record = FromHandle(handle)) {
        record->flags |= LayoutAnimFlag::Offset;
        record->offset[0] = x;
        record->offset[1] = y;
        record->offset[2] = z;
        record->offset[3] = 0.0f;
    }
}

void LayoutAnim::SetPatternFrame(LayoutAnimHandle handle, float frame) {
    if (LayoutAnim* record = FromHandle(handle)) {
        record->patternFrame = frame;
    }
}

void LayoutAnim::SetReverse(LayoutAnimHandle handle, bool on) {
    if (LayoutAnim* record = FromHandle(handle)) {
        record->flags = on ? (record->flags | LayoutAnimFlag::Reverse) : (record->flags & ~LayoutAnimFlag::Reverse);
    }
}

void LayoutAnim::SetLayer(LayoutAnimHandle handle, int32_t layer) {
    if (LayoutAnim* record = FromHandle(handle)) {
        record->layer = layer;
    }
}

void LayoutAnim::SetLoop(LayoutAnimHandle handle, bool on, float start, float end) {
    LayoutAnim* record = FromHandle(handle);
    if (record == nullptr) {
        return;
    }
    if (on) {
        record->loopStart = start;
        record->loopEnd = end;
        record->flags = (record->flags & ~(LayoutAnimFlag::Paused | LayoutAnimFlag::StopAtLoopEnd)) | LayoutAnimFlag::Loop;
        record->frame = start;
    } else {
        record->flags &= ~LayoutAnimFlag::Loop;
    }
    record->rangeStart = -1.0f;
    record->rangeEnd = -1.0f;
}

void LayoutAnim::PlayOnce(LayoutAnimHandle handle, float start, float end, float frameAfter) {
    LayoutAnim* record = FromHandle(handle);
    if (record == nullptr) {
        return;
    }
    record->flags = (record->flags & ~(LayoutAnimFlag::Paused | LayoutAnimFlag::Loop)) | LayoutAnimFlag::StopAtLoopEnd;
    record->loopStart = start;
    record->loopEnd = end;
    record->frame = start;
    record->frameAfterLoop = frameAfter;
    record->rangeStart = -1.0f;
    record->rangeEnd = -1.0f;
}

void LayoutAnim::SeekRange(LayoutAnimHandle handle, float start, float end) {
    LayoutAnim* record = FromHandle(handle);
    if (record == nullptr) {
        return;
    }
    record->frame = start;
    record->rangeStart = start;
    record->rangeEnd = end;
    ApplyFrame(record);
}

int32_t LayoutAnim::IsFinished(LayoutAnimHandle handle) {
    using namespace LayoutAnimFlag;
    LayoutAnim* record = FromHandle(handle);
    if (record == nullptr) {
        return 1;
    }
    if ((record->flags & Hidden) != 0 && (record->flags & UpdateWhenHidden) == 0) {
        return 1;
    }
    if (record->rangeStart >= 0.0f) {
        if ((record->flags & Reverse) == 0) {
            return record->frame < record->rangeStart || record->frame >= record->rangeEnd ? 1 : 0;
        }
        return record->frame <= record->rangeEnd || record->frame > record->rangeStart ? 1 : 0;
    }
    if ((record->flags & Finished) != 0) {
        return record->frame >= record->finalFrame ? 1 : 0;
    }
    for (Vantor::EffectNode* node = record->sceneInstance; node != nullptr;
         node = NextNode(record->sceneInstance, node)) {
        if (const Vantor::LayoutNode* drawable = LayoutAnimNodeOf(node)) {
            for (int32_t n = 0; n < 3; ++n) {
                const Vantor::LayoutNodeTrack& track = drawable->GetTrack(n);
                if (track.keys != nullptr && track.loopCount == 0) {
                    return 0;
                }
            }
        }
    }
    record->flags |= Finished;
    record->finalFrame = record->frame;
    return 1;
}

int32_t LayoutAnim::HitTest(LayoutAnimHandle handle, float x, float y) {
    const LayoutAnim* record = FromHandle(handle);
    if (record == nullptr) {
        return 0;
    }
    for (Vantor::EffectNode* node = record->sceneInstance; node != nullptr;
         node = NextNode(record->sceneInstance, node)) {
        if (const Vantor::LayoutNode* drawable = LayoutAnimNodeOf(node)) {
            if (drawable->GetHitArea().Contains(x, y) != 0) {
                return 1;
            }
        }
    }
    return 0;
}

void LayoutAnim::GetPosition(LayoutAnimHandle handle, float out[4]) {
    out[0] = out[1] = out[2] = out[3] = 0.0f;
    if (handle == 0 || handle == ~LayoutAnimHandle{0}) {
        return;
    }
    const LayoutAnim* record = FromHandle(handle);
    if (record->sceneInstance == nullptr) {
        return;
    }
    if (const Vantor::LayoutNode* drawable = LayoutAnimNodeOf(record->sceneInstance)) {
        const float* position = drawable->GetPosition();
        for (int i = 0; i < 4; ++i) {
            out[i] = position[i] + record->offset[i];
        }
    }
}

} // namespace Vantor::Velk
