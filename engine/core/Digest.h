#pragma once
// Digest and key hashing for cache keys: the MD5 digest (RFC 1321) of a list of memory pieces,
// read in place, and the 64-bit hash of a 16-byte key. Pure functions; any thread.

#include <cstdint>

namespace Vantor {

struct DigestPiece {
    const void* data = nullptr;
    uint64_t length = 0;
};

// The MD5 digest of the pieces concatenated in array order, as the standard 16 output bytes. A
// count of 0 (or below) gives the digest of the empty message. 0; -6 when the working memory
// cannot be had (nothing is written then); -3 for a null output or a null piece of non-zero length.
int32_t Md5OfPieces(const DigestPiece* pieces, int32_t count, uint8_t out[16]);

// (FNV-1a-64 of bytes 0..7 rotated left by 1) XOR FNV-1a-64 of bytes 8..15.
uint64_t HashKey16(const uint8_t key[16]);

} // namespace Vantor
