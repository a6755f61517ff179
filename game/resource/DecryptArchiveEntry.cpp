#include "game/resource/DecryptArchiveEntry.h"

#include "game/resource/KeySettings.h"

#include <cryptopp/aes.h>
#include <cryptopp/misc.h>
#include <cryptopp/modes.h>

#include <cstring>
#include <vector>

namespace Vantor::Velk {

namespace {

// Wipes and frees the key bytes on every way out.
class KeyBytes {
public:
    ~KeyBytes() {
        if (!bytes.empty()) {
            CryptoPP::SecureWipeBuffer(bytes.data(), bytes.size());
        }
    }
    std::vector<uint8_t> bytes;
};

} // namespace

int32_t DecryptArchiveEntry(void* userData, void* data, uint64_t length) {
    auto* bytes = static_cast<uint8_t*>(data);
    if (length >= sizeof(kPlainEntryMarker) && bytes != nullptr &&
        std::memcmp(bytes, kPlainEntryMarker, sizeof(kPlainEntryMarker)) == 0) {
        return 0;
    }
    const auto* keys = static_cast<const KeySettings*>(userData);
    if (keys == nullptr || (bytes == nullptr && length != 0)) {
        return -1;
    }
    KeyBytes key;
    if (!keys->DeriveArchiveKey(&key.bytes) || key.bytes.size() != kCipherKeyLength) {
        return -1;
    }
    try {
        CryptoPP::CTR_Mode<CryptoPP::AES>::Decryption cipher;
        cipher.SetKeyWithIV(key.bytes.data(), key.bytes.size(), keys->ArchiveIv().data(), keys->ArchiveIv().size());
        cipher.ProcessData(bytes, bytes, static_cast<size_t>(length));
    } catch (const CryptoPP::Exception&) {
        return -1;
    }
    return 0;
}

} // namespace Vantor::Velk
