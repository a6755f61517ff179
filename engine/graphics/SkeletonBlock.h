#pragma once
// The skeleton block shared by model and animation images (layout in ModelImage.h): one checked
// view of it. CheckSkeletonBlock is the only place that decides whether a block's offsets and
// counts stay inside its image; readers build nothing from a block it refuses. Plain data, any
// thread.

#include <cstdint>

namespace Vantor {

class ImageBytes;

struct SkeletonBlockView {
    uint64_t block = 0;              // offset of the block in the image
    uint64_t boneRecords = 0;        // offset in the image (valid when boneCount > 0)
    uint64_t nameTable = 0;          // offset in the image, 0 when the block has none
    uint64_t skinningMatrices = 0;   // offset in the image, 0 when absent
    uint64_t firstIkRecord = 0;      // offset in the image, 0 when absent
    int32_t boneCount = 0;
    int32_t ikCount = 0;
    int32_t keptBone = -1;
    bool hasBoneTable = false;
    uint32_t identifiers[2] = {};
};

// Reads and checks the block at `offset`: the block itself, the bone records, the name table with
// every name's end, the skinning matrices, the per-bone table's offset and every chained
// inverse-kinematics record must lie inside the image, counts must not be negative and a bone's
// parent must come before it. Returns false (with a log line on `channel`) when anything does not.
bool CheckSkeletonBlock(const ImageBytes& bytes, uint64_t offset, const char* channel, SkeletonBlockView* view);

} // namespace Vantor
