#include "game/resource/KeySettings.h"

#include "engine/core/Log.h"
#include "engine/core/SystemHelpers.h"
#include "platform/os/PrivateProfile.h"

#include <charconv>
#include <memory>

namespace Vantor::Velk {

namespace {

constexpr uint32_t kValueBufferSize = 1024;

void WipeString(std::string* text) {
    volatile char* cursor = text->data();
    for (size_t i = 0; i < text->size(); ++i) {
        cursor[i] = 0;
    }
    text->clear();
}

bool IsPrintableAscii(const std::string& text) {
    for (char c : text) {
        if (c <= 0x20 || c >= 0x7F) {
            return false;
        }
    }
    return true;
}

class Reader {
public:
    explicit Reader(const std::u16string& path) : m_path(path) {}

    // Reads [section] key as printable ASCII of exactly `length` characters (any non-zero length when
    // length is 0). False with *error naming the file, section and key.
    bool Text(const char* section, const char* key, size_t length, std::string* out, std::string* error) const {
        std::u16string buffer(kValueBufferSize, u'\0');
        const std::u16string wideSection = Utf8ToWide(section);
        const std::u16string wideKey = Utf8ToWide(key);
        const uint32_t count = Platform::Os::GetPrivateProfileString(wideSection.c_str(), wideKey.c_str(), u"",
                                                                     buffer.data(), kValueBufferSize, m_path.c_str());
        buffer.resize(count);
        std::string value = WideToUtf8(buffer);
        volatile char16_t* wide = buffer.data();
        for (size_t i = 0; i < buffer.size(); ++i) {
            wide[i] = 0;
        }
        const bool tooLong = count >= kValueBufferSize - 1;
        if (value.empty() || tooLong || !IsPrintableAscii(value) || (length != 0 && value.size() != length)) {
            WipeString(&value);
            return Fail(section, key, length, error);
        }
        *out = std::move(value);
        return true;
    }

    bool Integer(const char* section, const char* key, int32_t* out, std::string* error) const {
        std::string text;
        if (!Text(section, key, 0, &text, error)) {
            return false;
        }
        int32_t value = 0;
        const char* end = text.data() + text.size();
        const auto [last, code] = std::from_chars(text.data(), end, value);
        WipeString(&text);
        if (code != std::errc() || last != end) {
            return Fail(section, key, 0, error);
        }
        *out = value;
        return true;
    }

private:
    bool Fail(const char* section, const char* key, size_t length, std::string* error) const {
        if (error) {
            *error = WideToUtf8(m_path) + ": [" + section + "] " + key + " is missing or malformed";
            if (length != 0) {
                *error += " (expected " + std::to_string(length) + " printable ASCII characters)";
            }
        }
        return false;
    }

    const std::u16string& m_path;
};

} // namespace

KeySettings::~KeySettings() {
    Wipe();
}

void KeySettings::Wipe() {
    for (std::string& base : m_bases) {
        WipeString(&base);
    }
    WipeString(&m_archiveKeyText);
    WipeString(&m_wordListKey);
    WipeString(&m_wordListIv);
    WipeString(&m_saveKeyText);
    WipeString(&m_saveTrailer);
    WipeString(&m_serverTestKey);
    WipeString(&m_serverTestIv);
    WipeString(&m_serverTestData);
    volatile uint8_t* iv = m_archiveIv.data();
    for (size_t i = 0; i < m_archiveIv.size(); ++i) {
        iv[i] = 0;
    }
    volatile uint8_t* saveIv = m_saveIv.data();
    for (size_t i = 0; i < m_saveIv.size(); ++i) {
        saveIv[i] = 0;
    }
    volatile int32_t* seed = &m_archiveKeySeed;
    *seed = 0;
    volatile int32_t* saveSeed = &m_saveKeySeed;
    *saveSeed = 0;
    m_loaded = false;
}

std::u16string KeySettings::DefaultPath() {
    return Utf8ToWide(GetProgramFolder() + "keys.ini");
}

bool KeySettings::Load(const std::u16string& path, std::string* error) {
    const Reader reader(path);
    KeySettings loaded;
    for (size_t i = 0; i < loaded.m_bases.size(); ++i) {
        const std::string key = "Base" + std::to_string(i);
        if (!reader.Text("CipherKey", key.c_str(), 0, &loaded.m_bases[i], error)) {
            return false;
        }
    }
    std::string iv;
    std::string saveIv;
    if (!reader.Integer("Archive", "KeySeed", &loaded.m_archiveKeySeed, error) ||
        !reader.Text("Archive", "KeyText", kArchiveKeyTextLength, &loaded.m_archiveKeyText, error) ||
        !reader.Text("Archive", "IV", kArchiveIvLength, &iv, error) ||
        !reader.Text("WordList", "Key", kWordListKeyLength, &loaded.m_wordListKey, error) ||
        !reader.Text("WordList", "IV", kWordListIvLength, &loaded.m_wordListIv, error) ||
        !reader.Integer("SaveFile", "KeySeed", &loaded.m_saveKeySeed, error) ||
        !reader.Text("SaveFile", "KeyText", kSaveKeyTextLength, &loaded.m_saveKeyText, error) ||
        !reader.Text("SaveFile", "IV", kSaveIvLength, &saveIv, error) ||
        !reader.Text("SaveFile", "Trailer", kSaveTrailerLength, &loaded.m_saveTrailer, error) ||
        !reader.Text("ServerApi", "TestKey", 0, &loaded.m_serverTestKey, error) ||
        !reader.Text("ServerApi", "TestIv", 0, &loaded.m_serverTestIv, error) ||
        !reader.Text("ServerApi", "TestData", 0, &loaded.m_serverTestData, error)) {
        WipeString(&iv);
        WipeString(&saveIv);
        return false;
    }
    for (size_t i = 0; i < kArchiveIvLength; ++i) {
        loaded.m_archiveIv[i] = static_cast<uint8_t>(iv[i]);
    }
    for (size_t i = 0; i < kSaveIvLength; ++i) {
        loaded.m_saveIv[i] = static_cast<uint8_t>(saveIv[i]);
    }
    WipeString(&iv);
    WipeString(&saveIv);
    loaded.m_loaded = true;
    *this = loaded;
    return true;
}

const KeySettings* KeySettings::Installed() {
    static const std::unique_ptr<KeySettings> installed = [] {
        auto settings = std::make_unique<KeySettings>();
        std::string error;
        if (!settings->Load(DefaultPath(), &error)) {
            LogPrint("Resource", "key settings unavailable: %s", error.c_str());
            return std::unique_ptr<KeySettings>();
        }
        return settings;
    }();
    return installed.get();
}

bool KeySettings::DeriveArchiveKey(std::vector<uint8_t>* key) const {
    if (!m_loaded) {
        if (key) {
            key->clear();
        }
        return false;
    }
    return DeriveCipherKey(key, m_archiveKeySeed, reinterpret_cast<const uint8_t*>(m_archiveKeyText.data()),
                           static_cast<int32_t>(m_archiveKeyText.size()), m_bases);
}

bool KeySettings::DeriveSaveKey(std::vector<uint8_t>* key) const {
    if (!m_loaded) {
        if (key) {
            key->clear();
        }
        return false;
    }
    return DeriveCipherKey(key, m_saveKeySeed, reinterpret_cast<const uint8_t*>(m_saveKeyText.data()),
                           static_cast<int32_t>(m_saveKeyText.size()), m_bases);
}

} // namespace Vantor::Velk
