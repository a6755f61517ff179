#pragma once
// The load callback that deciphers enciphered archive entries in place.

#include <cstdint>

namespace Vantor::Velk {

// The attribute text of an enciphered entry, and the leading bytes of data left as loaded.
inline constexpr const char* kEncryptedEntryAttribute = "CRI_CFATTR:ENC1";
inline constexpr char kPlainEntryMarker[4] = {'C', 'R', 'I', 'L'};

// Called by the archive library with the loaded bytes of an entry whose attribute is
// kEncryptedEntryAttribute. userData is the const KeySettings* to use. Data that begins with
// kPlainEntryMarker is left as it is (0). Otherwise the key is derived from the settings, the
// whole buffer is deciphered with AES-256-CTR (counter starting at the archive IV) and the key
// bytes are wiped: 0; -1 when there are no settings, the key cannot be derived or the cipher
// fails. Thread-safe; logs no key material.
int32_t DecryptArchiveEntry(void* userData, void* data, uint64_t length);

} // namespace Vantor::Velk
