#pragma once
// Sub-structures shared by several key records: an animation clip with its frame range, loop-back
// frame and the running tail and wing frames; rate curves of (frame, rate) points; and the merge
// clip that pairs a second clip with a curve. Copied member by member.

#include "game/resource/layout/FrameTime.h"

#include <cstdint>
#include <string>
#include <vector>

namespace rapidxml {
template <class Ch> class xml_node;
} // namespace rapidxml

namespace Vantor::Velk {

using XmlNode = rapidxml::xml_node<char>;

class AnimClip {
public:
    AnimClip() = default;
    AnimClip(const AnimClip&) = default;
    AnimClip& operator=(const AnimClip&) = default;
    virtual ~AnimClip() = default;

    // Sets every field whose element is a direct child of holder; absent elements leave fields.
    void Read(const XmlNode& holder);

    // The animation frame to show at key-relative frame elapsed on an animation of length frames.
    // An EndAnim of -1.0 or not below length first becomes length. Before EndAnim the frame is
    // elapsed + StartAnim; after it the clip holds length - 1 without a loop (RewindAnim negative)
    // and otherwise loops from RewindAnim to EndAnim (RewindAnim itself when the loop is shorter
    // than one whole frame).
    FrameTime GetFrame(FrameTime elapsed, FrameTime length);
    // Advances the running tail (wing) frame by delta; it restarts at 0 once it reaches length,
    // dropping the overshoot. Returns the new frame.
    FrameTime AdvanceTailFrame(FrameTime delta, FrameTime length);
    FrameTime AdvanceWingFrame(FrameTime delta, FrameTime length);

    std::string Ean;
    int32_t EanAnimId = 0;
    std::string EmbAnimName;
    FrameTime StartAnim;
    FrameTime EndAnim;    // -1.0: the animation's length
    FrameTime RewindAnim; // negative: no loop
    std::string FingerEmb;
    std::string TailAnimName = "CMN_TAIL_FW01_S";
    FrameTime TailFrame;
    std::string WingAnimName = "WING_NORMAL_00";
    FrameTime WingFrame;
};

// One point of a rate curve: a frame counted from the key's start and the value there.
class RateKey {
public:
    RateKey() = default;
    RateKey(FrameTime frame, float rate) : Frame(frame), Rate(rate) {}
    RateKey(const RateKey&) = default;
    RateKey& operator=(const RateKey&) = default;
    virtual ~RateKey() = default;

    FrameTime Frame;
    float Rate = 0.0f;
};

using RateCurve = std::vector<RateKey>;

// Appends one point per "Key" child of holder that has both "Frame" and "Rate", in document order
// (unsorted, duplicates kept). The curve is not cleared first.
void ReadRateCurve(const XmlNode& holder, RateCurve& curve);

class MergeClip {
public:
    MergeClip() = default;
    MergeClip(const MergeClip&) = default;
    MergeClip& operator=(const MergeClip&) = default;
    virtual ~MergeClip() = default;

    // Reads the clip elements and appends the "Key" points that are direct children of holder.
    void Read(const XmlNode& holder);

    AnimClip Clip;
    RateCurve Rate;
};

} // namespace Vantor::Velk
