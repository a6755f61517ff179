#pragma once
// Run-time derivation of the program's AES-256 keys. No key is stored whole: each one is built from
// a seed constant and a mixing text of its caller and from one of four base texts. All three come
// from the key settings installed with the program; none is held in code.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Vantor {

// Bytes of every derived key.
constexpr size_t kCipherKeyLength = 32;

// The four base texts (64 characters each in this build); the seed chooses one of them.
constexpr size_t kCipherKeyBaseCount = 4;
using CipherKeyBaseTable = std::array<std::string, kCipherKeyBaseCount>;

// Replaces the contents of *key with the kCipherKeyLength bytes derived from the seed, the mixing
// text (mixingLength bytes) and the base table. The same inputs always give the same key.
// Returns false, with *key emptied, when the chosen base text is empty, the mixing text is null or
// its length is not positive, or the engine heap has no room for the scratch copy. The scratch
// copy is wiped before it is freed; the caller wipes the key when done with it.
// Thread-safe (no shared state).
bool DeriveCipherKey(std::vector<uint8_t>* key, int32_t seed, const uint8_t* mixing, int32_t mixingLength,
                     const CipherKeyBaseTable& bases);

} // namespace Vantor
