#include "engine/core/Digest.h"

#include "engine/core/Heap.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace Vantor {

namespace {

constexpr uint32_t kMd5Sines[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};
constexpr int kMd5Shifts[64] = {7,  12, 17, 22, 7,  12, 17, 22, 7,  12, 17, 22, 7,  12, 17, 22, 5,  9,  14, 20, 5,  9,
                                14, 20, 5,  9,  14, 20, 5,  9,  14, 20, 4,  11, 16, 23, 4,  11, 16, 23, 4,  11, 16, 23,
                                4,  11, 16, 23, 6,  10, 15, 21, 6,  10, 15, 21, 6,  10, 15, 21, 6,  10, 15, 21};
constexpr uint64_t kMd5BlockBytes = 64;

void Md5Block(uint32_t state[4], const uint8_t* block) {
    uint32_t words[16];
    for (int i = 0; i < 16; ++i) {
        words[i] = static_cast<uint32_t>(block[i * 4]) | static_cast<uint32_t>(block[i * 4 + 1]) << 8 |
                   static_cast<uint32_t>(block[i * 4 + 2]) << 16 | static_cast<uint32_t>(block[i * 4 + 3]) << 24;
    }
    uint32_t a = state[0];
    uint32_t b = state[1];
    uint32_t c = state[2];
    uint32_t d = state[3];
    for (int i = 0; i < 64; ++i) {
        uint32_t f;
        int g;
        if (i < 16) {
            f = (b & c) | (~b & d);
            g = i;
        } else if (i < 32) {
            f = (d & b) | (~d & c);
            g = (5 * i + 1) % 16;
        } else if (i < 48) {
            f = b ^ c ^ d;
            g = (3 * i + 5) % 16;
        } else {
            f = c ^ (b | ~d);
            g = (7 * i) % 16;
        }
        const uint32_t next = d;
        d = c;
        c = b;
        b = b + std::rotl(a + f + kMd5Sines[i] + words[g], kMd5Shifts[i]);
        a = next;
    }
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
}

// Where a piece lies in the concatenated message.
struct Md5PieceBounds {
    const uint8_t* data;
    uint64_t start;
    uint64_t end;
};

uint64_t Fnv1a64(const uint8_t* bytes) {
    uint64_t hash = 0xcbf29ce484222325ull;
    for (int i = 0; i < 8; ++i) {
        hash ^= bytes[i];
        hash *= 0x100000001b3ull;
    }
    return hash;
}

} // namespace

int32_t Md5OfPieces(const DigestPiece* pieces, int32_t count, uint8_t out[16]) {
    if (out == nullptr || (count > 0 && pieces == nullptr)) {
        return -3;
    }
    const int32_t n = count > 0 ? count : 0;
    Md5PieceBounds* bounds = nullptr;
    if (n > 0) {
        bounds =
            static_cast<Md5PieceBounds*>(Allocate(sizeof(Md5PieceBounds) * static_cast<uint64_t>(n), 16, 0, -1, 0));
        if (bounds == nullptr) {
            return -6;
        }
    }
    uint64_t total = 0;
    for (int32_t i = 0; i < n; ++i) {
        if (pieces[i].data == nullptr && pieces[i].length != 0) {
            Free(bounds);
            return -3;
        }
        bounds[i] = Md5PieceBounds{static_cast<const uint8_t*>(pieces[i].data), total, total + pieces[i].length};
        total += pieces[i].length;
    }

    uint32_t state[4] = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
    uint8_t buffer[kMd5BlockBytes];
    int32_t piece = 0;
    uint64_t offset = 0;
    // Whole blocks of the message: in place when inside one piece, else gathered into the buffer.
    while (total - offset >= kMd5BlockBytes) {
        while (bounds[piece].end <= offset) {
            ++piece;
        }
        if (bounds[piece].end - offset >= kMd5BlockBytes) {
            Md5Block(state, bounds[piece].data + (offset - bounds[piece].start));
        } else {
            uint64_t filled = 0;
            int32_t p = piece;
            while (filled < kMd5BlockBytes) {
                const uint64_t at = offset + filled;
                while (bounds[p].end <= at) {
                    ++p;
                }
                const uint64_t take = std::min(kMd5BlockBytes - filled, bounds[p].end - at);
                std::memcpy(buffer + filled, bounds[p].data + (at - bounds[p].start), take);
                filled += take;
            }
            Md5Block(state, buffer);
        }
        offset += kMd5BlockBytes;
    }
    // The rest of the message, then 0x80, zeros and the bit length; an extra block when fewer
    // than 8 bytes remain behind the 0x80.
    uint64_t filled = 0;
    while (offset + filled < total) {
        const uint64_t at = offset + filled;
        while (bounds[piece].end <= at) {
            ++piece;
        }
        const uint64_t take = bounds[piece].end - at;
        std::memcpy(buffer + filled, bounds[piece].data + (at - bounds[piece].start), take);
        filled += take;
    }
    Free(bounds);
    buffer[filled++] = 0x80;
    if (filled > kMd5BlockBytes - 8) {
        std::memset(buffer + filled, 0, kMd5BlockBytes - filled);
        Md5Block(state, buffer);
        filled = 0;
    }
    std::memset(buffer + filled, 0, kMd5BlockBytes - 8 - filled);
    const uint64_t bits = total * 8;
    for (int i = 0; i < 8; ++i) {
        buffer[kMd5BlockBytes - 8 + static_cast<uint64_t>(i)] = static_cast<uint8_t>(bits >> (8 * i));
    }
    Md5Block(state, buffer);
    for (int i = 0; i < 4; ++i) {
        for (int k = 0; k < 4; ++k) {
            out[i * 4 + k] = static_cast<uint8_t>(state[i] >> (8 * k));
        }
    }
    return 0;
}

uint64_t HashKey16(const uint8_t key[16]) {
    return std::rotl(Fnv1a64(key), 1) ^ Fnv1a64(key + 8);
}

} // namespace Vantor
