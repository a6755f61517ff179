#include "engine/core/CipherKey.h"

#include "engine/core/Heap.h"
#include "engine/core/RandomGenerator.h"

#include <cstring>

namespace Vantor {

namespace {

void Wipe(void* bytes, size_t length) {
    volatile uint8_t* cursor = static_cast<volatile uint8_t*>(bytes);
    for (size_t i = 0; i < length; ++i) {
        cursor[i] = 0;
    }
}

} // namespace

bool DeriveCipherKey(std::vector<uint8_t>* key, int32_t seed, const uint8_t* mixing, int32_t mixingLength,
                     const CipherKeyBaseTable& bases) {
    if (key == nullptr) {
        return false;
    }
    if (!key->empty()) {
        Wipe(key->data(), key->size());
    }
    key->clear();

    uint32_t c = RandomGenerator::Step(static_cast<uint32_t>(seed));
    const std::string& base = bases[c & 3u];
    const size_t length = base.size();
    if (length == 0 || mixing == nullptr || mixingLength <= 0) {
        return false;
    }

    auto* scratch = static_cast<uint8_t*>(Allocate(length, 16, 0, -1, 0));
    if (scratch == nullptr) {
        return false;
    }
    std::memcpy(scratch, base.data(), length);

    const size_t mixLength = static_cast<size_t>(mixingLength);
    const size_t rounds = mixLength < length ? mixLength * (length / mixLength + 1) : mixLength;
    for (size_t k = 0; k < rounds; ++k) {
        scratch[k % length] ^= mixing[k % mixLength];
    }

    key->resize(kCipherKeyLength);
    for (size_t i = 0; i < kCipherKeyLength; ++i) {
        c = RandomGenerator::Step(c);
        (*key)[i] = scratch[c % length];
    }

    Wipe(scratch, length);
    Free(scratch);
    return true;
}

} // namespace Vantor
