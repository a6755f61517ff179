#include "game/resource/timeline/AnimClip.h"

#include "engine/core/SaturatingCast.h"
#include "game/resource/XmlElementReader.h"
#include "game/resource/timeline/TimelineValue.h"

#include <rapidxml/rapidxml.hpp>

#include <cmath>
#include <limits>

namespace Vantor::Velk {

namespace {

// A frame truncated to an integer, saturated at the 32-bit limits; not-a-number gives 0.
int64_t TruncateClipFrame(float value) {
    return Vantor::SaturatingTruncateToInt32(value);
}

} // namespace

void AnimClip::Read(const XmlNode& holder) {
    ReadTimelineString(holder, "Ean", Ean);
    ReadTimelineInt(holder, "EanAnimId", EanAnimId);
    ReadTimelineString(holder, "EmbAnimName", EmbAnimName);
    ReadTimelineIntFrame(holder, "StartAnim", StartAnim);
    ReadTimelineIntFrame(holder, "EndAnim", EndAnim);
    ReadTimelineIntFrame(holder, "RewindAnim", RewindAnim);
    ReadTimelineString(holder, "FingerEmb", FingerEmb);
    ReadTimelineString(holder, "TailAnimName", TailAnimName);
    ReadTimelineString(holder, "WingAnimName", WingAnimName);
}

FrameTime AnimClip::GetFrame(FrameTime elapsed, FrameTime length) {
    if (EndAnim.frames == -1.0f || !(EndAnim.frames < length.frames)) {
        EndAnim = length;
    }
    const FrameTime frame = elapsed + StartAnim;
    if (EndAnim.frames > frame.frames) {
        return frame;
    }
    if (RewindAnim.frames < 0.0f) {
        return length - 1.0f;
    }
    const FrameTime loop = EndAnim - RewindAnim;
    if (!(loop.frames > 0.0f)) {
        return RewindAnim;
    }
    const int64_t period = TruncateClipFrame(loop.frames);
    if (period <= 0) {
        return RewindAnim;
    }
    const int64_t remainder = TruncateClipFrame((frame - EndAnim).frames) % period;
    return FrameTime(RewindAnim.frames + static_cast<float>(remainder));
}

FrameTime AnimClip::AdvanceTailFrame(FrameTime delta, FrameTime length) {
    TailFrame = TailFrame + delta;
    if (!(length.frames > TailFrame.frames)) {
        TailFrame = FrameTime();
    }
    return TailFrame;
}

FrameTime AnimClip::AdvanceWingFrame(FrameTime delta, FrameTime length) {
    WingFrame = WingFrame + delta;
    if (!(length.frames > WingFrame.frames)) {
        WingFrame = FrameTime();
    }
    return WingFrame;
}

void ReadRateCurve(const XmlNode& holder, RateCurve& curve) {
    for (const XmlNode* key = holder.first_node("Key"); key != nullptr; key = key->next_sibling("Key")) {
        const XmlNode* frame = FindXmlChild(*key, "Frame");
        const XmlNode* rate = FindXmlChild(*key, "Rate");
        if (frame == nullptr || rate == nullptr) {
            continue;
        }
        curve.emplace_back(FrameTime(static_cast<float>(ScanTimelineInt(TimelineText(*frame), -1))),
                           ScanTimelineFloat(TimelineText(*rate), -1.0f));
    }
}

void MergeClip::Read(const XmlNode& holder) {
    Clip.Read(holder);
    ReadRateCurve(holder, Rate);
}

} // namespace Vantor::Velk
