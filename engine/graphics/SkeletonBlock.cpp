#include "engine/graphics/SkeletonBlock.h"

#include "engine/core/ImageBytes.h"
#include "engine/core/Log.h"
#include "engine/graphics/ModelImage.h"

namespace Vantor {

namespace {

bool RefuseSkeletonBlock(const char* channel, const char* what) {
    LogPrint(channel, "skeleton block refused: %s", what);
    return false;
}

// Walks the chained inverse-kinematics records: each one's header and the fields of its kind must
// fit; the size field only moves to the next record.
bool CheckIkRecords(const ImageBytes& bytes, uint64_t first, int32_t count, const char* channel) {
    uint64_t at = first;
    for (int32_t i = 0; i < count; ++i) {
        uint16_t kind = 0;
        uint16_t size = 0;
        if (!bytes.Read(at, &kind) || !bytes.Read(at + 2, &size)) {
            return RefuseSkeletonBlock(channel, "inverse-kinematics record outside the image");
        }
        const uint64_t body = kind == ModelImage::kIkKindChain        ? ModelImage::kIkChainBytes
                              : kind == ModelImage::kIkKindConstraint ? ModelImage::kIkConstraintBytes
                                                                      : ModelImage::kIkHeaderBytes;
        if (!bytes.Fits(at, body)) {
            return RefuseSkeletonBlock(channel, "inverse-kinematics record outside the image");
        }
        at += size;
    }
    return true;
}

} // namespace

bool CheckSkeletonBlock(const ImageBytes& bytes, uint64_t offset, const char* channel, SkeletonBlockView* view) {
    if (!bytes.Fits(offset, ModelImage::kSkeletonBytes)) {
        return RefuseSkeletonBlock(channel, "block outside the image");
    }
    int16_t boneCount = 0;
    int16_t ikCount = 0;
    int16_t keptBone = -1;
    uint32_t boneRecords = 0;
    uint32_t nameTable = 0;
    uint32_t boneTable = 0;
    uint32_t skinning = 0;
    uint32_t firstIk = 0;
    bytes.Read(offset + ModelImage::kSkeletonBoneCount, &boneCount);
    bytes.Read(offset + ModelImage::kSkeletonIkCount, &ikCount);
    bytes.Read(offset + ModelImage::kSkeletonBoneRecords, &boneRecords);
    bytes.Read(offset + ModelImage::kSkeletonNameTable, &nameTable);
    bytes.Read(offset + ModelImage::kSkeletonBoneTable, &boneTable);
    bytes.Read(offset + ModelImage::kSkeletonSkinningMatrices, &skinning);
    bytes.Read(offset + ModelImage::kSkeletonFirstIk, &firstIk);
    bytes.Read(offset + ModelImage::kSkeletonKeptBone, &keptBone);
    if (boneCount < 0 || ikCount < 0) {
        return RefuseSkeletonBlock(channel, "negative bone or inverse-kinematics record count");
    }
    const uint64_t bones = static_cast<uint64_t>(boneCount);
    if (!bytes.FitsArray(offset + boneRecords, bones, ModelImage::kBoneRecordBytes)) {
        return RefuseSkeletonBlock(channel, "bone records outside the image");
    }
    if (nameTable != 0) {
        if (!bytes.FitsArray(offset + nameTable, bones, 4)) {
            return RefuseSkeletonBlock(channel, "name table outside the image");
        }
        for (uint64_t bone = 0; bone < bones; ++bone) {
            uint32_t name = 0;
            bytes.Read(offset + nameTable + 4 * bone, &name);
            if (bytes.Text(offset + name) == nullptr) {
                return RefuseSkeletonBlock(channel, "bone name does not end inside the image");
            }
        }
    }
    if (skinning != 0 && (!bytes.Fits(offset + skinning, 0) ||
                          !bytes.FitsArray(offset + skinning, bones, ModelImage::kSkinningMatrixBytes))) {
        return RefuseSkeletonBlock(channel, "skinning matrices outside the image");
    }
    if (boneTable != 0 && !bytes.Fits(offset + boneTable, 1)) {
        return RefuseSkeletonBlock(channel, "per-bone table outside the image");
    }
    if (ikCount > 0 && (firstIk == 0 || !CheckIkRecords(bytes, offset + firstIk, ikCount, channel))) {
        return firstIk == 0 ? RefuseSkeletonBlock(channel, "inverse-kinematics records without an offset") : false;
    }
    for (uint64_t bone = 0; bone < bones; ++bone) {
        int16_t parent = -1;
        bytes.Read(offset + boneRecords + ModelImage::kBoneRecordBytes * bone, &parent);
        if (parent >= 0 && static_cast<uint64_t>(parent) >= bone) {
            LogPrint(channel, "skeleton block refused: bone %llu names parent %d, not an earlier bone",
                     static_cast<unsigned long long>(bone), parent);
            return false;
        }
    }
    if (view != nullptr) {
        view->block = offset;
        view->boneRecords = offset + boneRecords;
        view->nameTable = nameTable != 0 ? offset + nameTable : 0;
        view->skinningMatrices = skinning != 0 ? offset + skinning : 0;
        view->firstIkRecord = ikCount > 0 ? offset + firstIk : 0;
        view->boneCount = boneCount;
        view->ikCount = ikCount;
        view->keptBone = keptBone;
        view->hasBoneTable = boneTable != 0;
        bytes.Read(offset + ModelImage::kSkeletonIdentifiers, &view->identifiers[0]);
        bytes.Read(offset + ModelImage::kSkeletonIdentifiers + 4, &view->identifiers[1]);
    }
    return true;
}

} // namespace Vantor
