#include "tools/AnimationImageWriter.h"

#include "engine/graphics/AnimationImage.h"
#include "tools/ImageBuffer.h"

namespace Velk::Tools {

namespace AnimImage = Vantor::AnimationImage;

namespace {

uint32_t WriteAnimationTrack(ImageBuffer& out, const AnimationImageTrack& track) {
    const bool wideFrames = (track.flags & AnimImage::TrackFlag::kWideFrames) != 0;
    const bool wideIndices = (track.flags & AnimImage::TrackFlag::kWideIndices) != 0;
    const uint32_t at = out.Reserve(AnimImage::kTrackKeyFrames + track.frames.size() * (wideFrames ? 2 : 1), 4);
    out.Put<int16_t>(at + AnimImage::kTrackBone, track.bone);
    out.Put<uint8_t>(at + AnimImage::kTrackComponent, track.component);
    out.Put<uint8_t>(at + AnimImage::kTrackFlags, track.flags);
    out.Put<uint16_t>(at + AnimImage::kTrackKeyCount, static_cast<uint16_t>(track.frames.size()));
    for (size_t k = 0; k < track.frames.size(); ++k) {
        if (wideFrames) {
            out.Put<uint16_t>(at + AnimImage::kTrackKeyFrames + 2 * static_cast<uint32_t>(k), track.frames[k]);
        } else {
            out.Put<uint8_t>(at + AnimImage::kTrackKeyFrames + static_cast<uint32_t>(k), static_cast<uint8_t>(track.frames[k]));
        }
    }
    const uint32_t indices = out.Reserve(track.keyIndices.size() * (wideIndices ? 4 : 2), 4);
    out.Put<uint16_t>(at + AnimImage::kTrackKeyIndices, static_cast<uint16_t>(indices - at));
    for (size_t k = 0; k < track.keyIndices.size(); ++k) {
        if (wideIndices) {
            out.Put<uint32_t>(indices + 4 * static_cast<uint32_t>(k), track.keyIndices[k]);
        } else {
            out.Put<uint16_t>(indices + 2 * static_cast<uint32_t>(k), static_cast<uint16_t>(track.keyIndices[k]));
        }
    }
    return at;
}

} // namespace

std::vector<uint8_t> AnimationImageWriter::Write() const {
    ImageBuffer out;
    const uint32_t header = out.Reserve(32);
    out.PutBytes(header, AnimImage::kMagic, sizeof(AnimImage::kMagic));
    out.Put<uint16_t>(header + AnimImage::kMarkerOffset, AnimImage::kMarker);
    out.Put<uint16_t>(header + AnimImage::kClipCount, static_cast<uint16_t>(clips.size()));
    out.Put<uint16_t>(header + AnimImage::kComponents, components);
    const uint32_t table = out.Reserve(4 * clips.size());
    out.Put<uint16_t>(header + AnimImage::kClipTable, static_cast<uint16_t>(table));
    if (skeleton.has_value()) {
        out.Put<int32_t>(header + AnimImage::kSkeleton, static_cast<int32_t>(WriteSkeletonBlock(out, *skeleton)));
    }
    for (size_t c = 0; c < clips.size(); ++c) {
        const AnimationImageClip& clip = clips[c];
        const uint32_t at = out.Reserve(AnimImage::kClipTracks + 4 * clip.tracks.size());
        out.Put<uint32_t>(table + 4 * static_cast<uint32_t>(c), at);
        out.Put<uint16_t>(at + AnimImage::kClipFrameCount, clip.frameCount);
        out.Put<uint16_t>(at + AnimImage::kClipTrackCount, static_cast<uint16_t>(clip.tracks.size()));
        out.Put<uint8_t>(at + AnimImage::kClipKind, clip.kind);
        out.Put<uint8_t>(at + AnimImage::kClipEncoding, clip.halves ? 1 : 0);
        for (size_t t = 0; t < clip.tracks.size(); ++t) {
            out.Put<uint32_t>(at + AnimImage::kClipTracks + 4 * static_cast<uint32_t>(t),
                              WriteAnimationTrack(out, clip.tracks[t]) - at);
        }
        const uint32_t pool = clip.halves ? out.Reserve(2 * clip.halfValues.size(), 4)
                                          : out.Reserve(4 * clip.values.size(), 4);
        if (clip.halves) {
            out.PutBytes(pool, clip.halfValues.data(), 2 * clip.halfValues.size());
        } else {
            out.PutBytes(pool, clip.values.data(), 4 * clip.values.size());
        }
        out.Put<uint32_t>(at + AnimImage::kClipValuePool, pool - at);
    }
    return out.Finish();
}

} // namespace Velk::Tools
