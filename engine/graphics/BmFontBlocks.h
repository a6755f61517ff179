#pragma once
// The block structure of binary BMFont files (version 3): the bytes "BMF" and 3, then blocks of
// {type byte, 32-bit little-endian content size, content} up to the end of the data. One checked
// walker serves every font reader of the program. Pure functions; any thread.

#include <cstddef>
#include <cstdint>
#include <functional>

namespace Vantor {

namespace BmFontBlockType {
constexpr uint8_t kInfo = 1;
constexpr uint8_t kCommon = 2;
constexpr uint8_t kPages = 3;
constexpr uint8_t kChars = 4;
constexpr uint8_t kKerning = 5;
} // namespace BmFontBlockType

// Byte sizes of the records the readers take.
namespace BmFontLayout {
constexpr uint32_t kMagicBytes = 4;
constexpr uint32_t kBlockHeaderBytes = 5;
constexpr uint32_t kCommonBytes = 8; // line height, base, texture width, texture height
constexpr uint32_t kCharBytes = 20;
constexpr uint32_t kKerningBytes = 10;
} // namespace BmFontLayout

// Results of WalkBmFontBlocks.
namespace BmFontWalk {
constexpr int32_t kEnded = 0;      // the data ended between two blocks
constexpr int32_t kStopped = 1;    // the visitor asked to stop
constexpr int32_t kBadMagic = -1;  // null data, fewer than 4 bytes or not "BMF" with version 3
constexpr int32_t kTruncated = -2; // a block header or content runs past the end of the data
} // namespace BmFontWalk

struct BmFontBlock {
    uint8_t type = 0;
    const uint8_t* content = nullptr;
    uint32_t size = 0;
    uint64_t offset = 0; // of the block header in the data
};

// True when the data starts with "BMF" and version 3.
bool HasBmFontMagic(const void* data, size_t size);

// Hands every block, in file order, to the visitor, which returns false to stop the walk. The
// blocks before a truncated one have been visited when kTruncated is returned.
int32_t WalkBmFontBlocks(const void* data, size_t size, const std::function<bool(const BmFontBlock&)>& visitor);

// Little-endian field readers for block contents (the caller checks the bounds).
uint16_t ReadBmFontU16(const uint8_t* bytes);
int16_t ReadBmFontI16(const uint8_t* bytes);
uint32_t ReadBmFontU32(const uint8_t* bytes);

} // namespace Vantor
