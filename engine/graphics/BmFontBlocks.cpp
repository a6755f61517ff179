#include "engine/graphics/BmFontBlocks.h"

#include <cstring>

namespace Vantor {

namespace {

constexpr uint8_t kBmFontMagicBytes[4] = {0x42, 0x4D, 0x46, 3};

} // namespace

bool HasBmFontMagic(const void* data, size_t size) {
    return data != nullptr && size >= BmFontLayout::kMagicBytes &&
           std::memcmp(data, kBmFontMagicBytes, BmFontLayout::kMagicBytes) == 0;
}

int32_t WalkBmFontBlocks(const void* data, size_t size, const std::function<bool(const BmFontBlock&)>& visitor) {
    if (!HasBmFontMagic(data, size)) {
        return BmFontWalk::kBadMagic;
    }
    const auto* bytes = static_cast<const uint8_t*>(data);
    for (uint64_t offset = BmFontLayout::kMagicBytes; offset < size;) {
        if (size - offset < BmFontLayout::kBlockHeaderBytes) {
            return BmFontWalk::kTruncated;
        }
        BmFontBlock block;
        block.offset = offset;
        block.type = bytes[offset];
        block.size = ReadBmFontU32(bytes + offset + 1);
        offset += BmFontLayout::kBlockHeaderBytes;
        if (block.size > size - offset) {
            return BmFontWalk::kTruncated;
        }
        block.content = bytes + offset;
        offset += block.size;
        if (!visitor(block)) {
            return BmFontWalk::kStopped;
        }
    }
    return BmFontWalk::kEnded;
}

uint16_t ReadBmFontU16(const uint8_t* bytes) {
    return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
}

int16_t ReadBmFontI16(const uint8_t* bytes) {
    return static_cast<int16_t>(ReadBmFontU16(bytes));
}

uint32_t ReadBmFontU32(const uint8_t* bytes) {
    return static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
           (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
}

} // namespace Vantor
