#pragma once
// The layout of an animation image, as Animation reads it. Little-endian.
//
//   header (20 bytes): "#EMA", marker 0xFFFE (uint16 at 4), clip offset table (uint16 at 6, from
//       the image start), 4 bytes not read, skeleton block (int32 at 12, from the image start; 0 =
//       none; the block layout is the model image's, ModelImage.h), clip count (uint16 at 16),
//       component slots per bone (uint16 at 18; below 2 counts as 1)
//   clip offset table: one uint32 per clip, from the image start
//   clip (20 bytes + 4 per track): frame count (uint16 at 0), track count (uint16 at 2), kind
//       (uint8 at 8: 0 pose, 2 pose with a point in the first bone's rotation slot, 3 material
//       values), encoding (uint8 at 10: bit 0 half-precision values), value pool (uint32 at 16,
//       from the clip), track offsets from 20 (uint32 each, from the clip)
//   track (8 bytes + keys): bone (int16 at 0), component (uint8 at 2), flags (uint8 at 3: bits 0-1
//       lane, bits 2-3 interpolation, bit 4 absolute, bit 5 16-bit key frames, bit 6 32-bit key
//       indices), key count (uint16 at 4), key index array (uint16 at 6, from the track), key
//       frames from 8 (8- or 16-bit, ascending)
//   key index entry: 32-bit: bits 0-29 value index, 30-31 distance to the outgoing tangent;
//       16-bit: bits 0-13 and 14-15 likewise. The incoming tangent is the value after the key's.

#include <cstdint>

namespace Vantor::AnimationImage {

constexpr char kMagic[4] = {'#', 'E', 'M', 'A'};
constexpr uint32_t kMarkerOffset = 4;
constexpr uint16_t kMarker = 0xFFFE;
constexpr uint32_t kClipTable = 6;
constexpr uint32_t kSkeleton = 12;
constexpr uint32_t kClipCount = 16;
constexpr uint32_t kComponents = 18;
constexpr uint32_t kHeaderBytes = 20;

constexpr uint32_t kClipFrameCount = 0;
constexpr uint32_t kClipTrackCount = 2;
constexpr uint32_t kClipKind = 8;
constexpr uint32_t kClipEncoding = 10;
constexpr uint32_t kClipValuePool = 16;
constexpr uint32_t kClipTracks = 20;

constexpr uint32_t kTrackBone = 0;
constexpr uint32_t kTrackComponent = 2;
constexpr uint32_t kTrackFlags = 3;
constexpr uint32_t kTrackKeyCount = 4;
constexpr uint32_t kTrackKeyIndices = 6;
constexpr uint32_t kTrackKeyFrames = 8;

namespace TrackFlag {
constexpr uint8_t kLaneMask = 0x03;
constexpr uint8_t kInterpolationMask = 0x0C;
constexpr uint8_t kAbsolute = 0x10;
constexpr uint8_t kWideFrames = 0x20;
constexpr uint8_t kWideIndices = 0x40;
} // namespace TrackFlag

namespace Interpolation {
constexpr int32_t kHermite = 0;
constexpr int32_t kStep = 4;
constexpr int32_t kLinear = 8;
} // namespace Interpolation

namespace ClipKind {
constexpr int32_t kPose = 0;
constexpr int32_t kPoseWithPoint = 2;
constexpr int32_t kMaterialValues = 3;
} // namespace ClipKind

} // namespace Vantor::AnimationImage
