#pragma once
// The key settings file: the cipher settings of this build (archive key seed, key text and IV,
// the prohibited-word list key and IV, and the base texts of the key derivation). It is installed
// beside the program as "keys.ini" and read with the private-profile functions:
//
//   [CipherKey]  Base0 .. Base3   the four base texts of DeriveCipherKey (printable ASCII)
//   [Archive]    KeySeed          signed 32-bit decimal seed of the archive key
//                KeyText          32 printable ASCII characters mixed into the archive key
//                IV               16 printable ASCII characters: the initial counter block
//   [WordList]   Key              32 printable ASCII characters used as the AES-256 key bytes
//                IV               32 printable ASCII characters; the cipher uses the first 16
//   [SaveFile]   KeySeed          signed 32-bit decimal seed of the save-file key
//                KeyText          32 printable ASCII characters mixed into the save-file key
//                IV               16 printable ASCII characters: the CBC initial vector
//                Trailer          12 printable ASCII characters after every save image
//   [ServerApi]  TestKey          the game server test endpoints' "key" form value (printable ASCII,
//                                 "=" and ";" included)
//                TestIv           their "iv" form value
//                TestData         the stored test ciphertext of the decipher test (URL-safe base64)
//
// Values are key material: they are never written to a log or a message, and error texts name
// only the file, section and key.

#include "engine/core/CipherKey.h"

#include <array>
#include <cstdint>
#include <string>

namespace Vantor::Velk {

class KeySettings {
public:
    static constexpr size_t kArchiveKeyTextLength = 32;
    static constexpr size_t kArchiveIvLength = 16;
    static constexpr size_t kWordListKeyLength = 32;
    static constexpr size_t kWordListIvLength = 32;
    static constexpr size_t kSaveKeyTextLength = 32;
    static constexpr size_t kSaveIvLength = 16;
    static constexpr size_t kSaveTrailerLength = 12;

    KeySettings() = default;
    ~KeySettings();
    KeySettings(const KeySettings&) = default;
    KeySettings& operator=(const KeySettings&) = default;

    // The settings file beside the program: program folder + "keys.ini".
    static std::u16string DefaultPath();

    // Reads every setting from the file. False, with *error naming the file and the first missing
    // or malformed key (never its value), when the file is missing or a value has the wrong length
    // or characters; the object is then left unchanged.
    bool Load(const std::u16string& path, std::string* error);

    // The settings beside the program, read once on first use (thread-safe). Null when they cannot
    // be read; the reason is logged once on the "Resource" channel.
    static const KeySettings* Installed();

    // True after a successful Load.
    bool IsLoaded() const { return m_loaded; }

    const CipherKeyBaseTable& CipherKeyBases() const { return m_bases; }
    int32_t ArchiveKeySeed() const { return m_archiveKeySeed; }
    const std::string& ArchiveKeyText() const { return m_archiveKeyText; }
    const std::array<uint8_t, kArchiveIvLength>& ArchiveIv() const { return m_archiveIv; }
    const std::string& WordListKey() const { return m_wordListKey; }
    const std::string& WordListIv() const { return m_wordListIv; }
    const std::array<uint8_t, kSaveIvLength>& SaveIv() const { return m_saveIv; }
    const std::string& SaveTrailer() const { return m_saveTrailer; }
    const std::string& ServerTestKey() const { return m_serverTestKey; }
    const std::string& ServerTestIv() const { return m_serverTestIv; }
    const std::string& ServerTestData() const { return m_serverTestData; }

    // Derives the 32-byte archive entry key into *key (see DeriveCipherKey). False when the
    // settings are not loaded or the derivation fails.
    bool DeriveArchiveKey(std::vector<uint8_t>* key) const;
    // Derives the 32-byte save-file key into *key, as DeriveArchiveKey does.
    bool DeriveSaveKey(std::vector<uint8_t>* key) const;

private:
    void Wipe();

    bool m_loaded = false;
    CipherKeyBaseTable m_bases;
    int32_t m_archiveKeySeed = 0;
    std::string m_archiveKeyText;
    std::array<uint8_t, kArchiveIvLength> m_archiveIv{};
    std::string m_wordListKey;
    std::string m_wordListIv;
    int32_t m_saveKeySeed = 0;
    std::string m_saveKeyText;
    std::array<uint8_t, kSaveIvLength> m_saveIv{};
    std::string m_saveTrailer;
    std::string m_serverTestKey;
    std::string m_serverTestIv;
    std::string m_serverTestData;
};

} // namespace Vantor::Velk
