#include "game/resource/ProhibitedWordFilter.h"

#include "engine/core/Log.h"
#include "game/data/SaveCommonData.h"
#include "game/resource/FileHandle.h"
#include "game/resource/KeySettings.h"
#include "game/resource/MessageTable.h"

#include <cryptopp/aes.h>
#include <cryptopp/filters.h>
#include <cryptopp/modes.h>

#include <algorithm>
#include <memory>

namespace Vantor::Velk {

namespace {

constexpr const char* kWordFilterLogChannel = "Resource";

// Language of each list column.
constexpr std::array<Language, 8> kColumnLanguages = {
    Language::English,
    Language::French,
    Language::Italian,
    Language::German,
    Language::Spanish,
    Language::Russian,
    Language::BrazilianPortuguese,
    Language::LatinAmericanSpanish,
};

constexpr std::string_view kSeparators{"\0\r !\"&'()+,-./:;<=>?[\\]_`{|}~", 29};

void ReplaceAll(std::string& text, std::string_view pattern, std::string_view replacement) {
    size_t position = 0;
    while ((position = text.find(pattern, position)) != std::string::npos) {
        text.replace(position, pattern.size(), replacement);
        position += replacement.size();
    }
}

// The language whose list a check uses: the common save block's setting; English without a block or
// for a value outside the languages.
int32_t CheckLanguage() {
    const SaveCommonData* common = SaveCommonData::GetInstance();
    if (common == nullptr) {
        return static_cast<int32_t>(Language::English);
    }
    const int32_t language = common->GetLanguage();
    if (language < 0 || language >= kLanguageCount) {
        Vantor::LogPrint(kWordFilterLogChannel, "ProhibitedWordFilter: language setting %d is not a language; English used",
                           static_cast<int>(language));
        return static_cast<int32_t>(Language::English);
    }
    return language;
}

// Whether the word occurs in the text as a whole word (occurrences taken from the start, without
// overlapping).
bool HoldsWholeWord(const std::string& text, const std::string& word) {
    if (word.empty()) {
        return false;
    }
    size_t start = 0;
    while (start <= text.size()) {
        const size_t position = text.find(word, start);
        if (position == std::string::npos) {
            return false;
        }
        const size_t end = position + word.size();
        const bool before =
            position == 0 || ProhibitedWordFilter::IsSeparator(static_cast<uint8_t>(text[position - 1]));
        const bool after = end == text.size() || ProhibitedWordFilter::IsSeparator(static_cast<uint8_t>(text[end]));
        if (before && after) {
            return true;
        }
        start = end;
    }
    return false;
}

} // namespace

// ---------------------------------------------------------------------------------------------------
// TextFilter

TextFilter::~TextFilter() = default;

int32_t TextFilter::Check(std::string text, int32_t* ok) {
    *ok = 1;
    return 1;
}

int32_t TextFilter::CheckRef(const std::string& text, int32_t* ok) {
    *ok = 1;
    return 1;
}

int32_t TextFilter::CheckAll(const std::string& text, int32_t* ok) {
    int32_t firstOk = 0;
    int32_t secondOk = 0;
    const int32_t first = Check(std::string(text), &firstOk);
    const int32_t second = CheckRef(text, &secondOk);
    *ok = firstOk == 1 && secondOk == 1 ? 1 : 0;
    return first != 0 || second != 0 ? 1 : second;
}

int32_t TextFilter::Prepare() {
    return 1;
}

void TextFilter::Idle() {}

// ---------------------------------------------------------------------------------------------------
// The implementation object: the nine lists and the test.

class ProhibitedWordFilter::Implementation : public TextFilter {
public:
    explicit Implementation(const KeySettings* keys) : m_keys(keys) {}

    int32_t Check(std::string text, int32_t* ok) override { return Contains(std::move(text), ok); }
    int32_t CheckRef(const std::string& text, int32_t* ok) override { return Check(std::string(text), ok); }
    int32_t Prepare() override { return LoadLists(); }

    int32_t LoadLists();
    int32_t Contains(std::string text, int32_t* ok);

    const ProhibitedWordLists& Lists() const { return m_lists; }

private:
    const KeySettings* m_keys;
    ProhibitedWordLists m_lists;
};

int32_t ProhibitedWordFilter::Implementation::LoadLists() {
    std::unique_ptr<FileHandle> handle(FileHandle::Create());
    if (!handle || handle->OpenSync(kListPath, kListFlags, nullptr, 0) == 0) {
        Vantor::LogPrint(kWordFilterLogChannel, "ProhibitedWordFilter: cannot read %s", kListPath);
        return 0;
    }
    if (m_keys == nullptr) {
        Vantor::LogPrint(kWordFilterLogChannel, "ProhibitedWordFilter: no key settings for %s", kListPath);
        return 0;
    }
    const int64_t size = handle->GetSize();
    const uint8_t* data = static_cast<const uint8_t*>(handle->GetData());
    std::string plain;
    std::string error;
    if (size < 0 || (size > 0 && data == nullptr) ||
        !Decipher(data, static_cast<size_t>(size), m_keys->WordListKey(), m_keys->WordListIv(), &plain, &error)) {
        Vantor::LogPrint(kWordFilterLogChannel, "ProhibitedWordFilter: %s cannot be deciphered: %s", kListPath, error.c_str());
        return 0;
    }
    ParseLists(plain, &m_lists);
    return 1;
}

int32_t ProhibitedWordFilter::Implementation::Contains(std::string text, int32_t* ok) {
    for (char& byte : text) {
        if (byte >= 'A' && byte <= 'Z') {
            byte = static_cast<char>(byte - 'A' + 'a');
        }
    }
    *ok = 1;
    const std::vector<std::string>& words = m_lists[static_cast<size_t>(CheckLanguage())];
    for (const std::string& word : words) {
        if (HoldsWholeWord(text, word)) {
            *ok = 0;
            break;
        }
    }
    text.clear();
    return 1;
}

// ---------------------------------------------------------------------------------------------------
// ProhibitedWordFilter

ProhibitedWordFilter::ProhibitedWordFilter() : ProhibitedWordFilter(KeySettings::Installed()) {}

ProhibitedWordFilter::ProhibitedWordFilter(const KeySettings* keys)
    : m_implementation(std::make_unique<Implementation>(keys)) {
    m_implementation->LoadLists();
}

ProhibitedWordFilter::~ProhibitedWordFilter() = default;

int32_t ProhibitedWordFilter::Check(std::string text, int32_t* ok) {
    return m_implementation->Check(std::string(text), ok);
}

int32_t ProhibitedWordFilter::CheckRef(const std::string& text, int32_t* ok) {
    return m_implementation->CheckRef(text, ok);
}

int32_t ProhibitedWordFilter::Prepare() {
    return 1;
}

int32_t ProhibitedWordFilter::LoadLists() {
    return m_implementation->LoadLists();
}

int32_t ProhibitedWordFilter::Contains(std::string text, int32_t* ok) {
    return m_implementation->Contains(std::move(text), ok);
}

const ProhibitedWordLists& ProhibitedWordFilter::Lists() const {
    return m_implementation->Lists();
}

int32_t ProhibitedWordFilter::ListLanguage(size_t column) {
    return column < kColumnLanguages.size() ? static_cast<int32_t>(kColumnLanguages[column]) : -1;
}

bool ProhibitedWordFilter::IsSeparator(uint8_t byte) {
    return kSeparators.find(static_cast<char>(byte)) != std::string_view::npos;
}

void ProhibitedWordFilter::ParseLists(std::string_view plain, ProhibitedWordLists* lists) {
    for (std::vector<std::string>& list : *lists) {
        list.clear();
    }
    std::string text(plain);
    ReplaceAll(text, "\r\n", "\n");

    size_t lineStart = 0;
    for (size_t lineEnd = text.find('\n'); lineEnd != std::string::npos; lineEnd = text.find('\n', lineStart)) {
        std::string line = text.substr(lineStart, lineEnd - lineStart);
        lineStart = lineEnd + 1;

        ReplaceAll(line, "\",", "#");
        line.erase(std::remove(line.begin(), line.end(), '"'), line.end());
        std::replace(line.begin(), line.end(), ',', '/');
        std::replace(line.begin(), line.end(), '#', ',');

        // Columns as a standard line reader with '/' as the delimiter gives them: none for an empty
        // line, and no empty column after a trailing '/'.
        size_t column = 0;
        size_t columnStart = 0;
        while (columnStart < line.size()) {
            size_t columnEnd = line.find('/', columnStart);
            if (columnEnd == std::string::npos) {
                columnEnd = line.size();
            }
            const int32_t language = ListLanguage(column);
            if (language >= 0 && columnEnd > columnStart) {
                (*lists)[static_cast<size_t>(language)].push_back(line.substr(columnStart, columnEnd - columnStart));
            }
            columnStart = columnEnd + 1;
            ++column;
        }
    }
}

bool ProhibitedWordFilter::Decipher(const uint8_t* data, size_t size, std::string_view key, std::string_view iv,
                                    std::string* plain, std::string* error) {
    if (key.size() < kKeyLength || iv.size() < kIvLength) {
        if (error != nullptr) {
            *error = "the word-list key settings are too short";
        }
        return false;
    }
    std::string output(((size / 32) + 1) * 32, '\0');
    try {
        CryptoPP::CBC_Mode<CryptoPP::AES>::Decryption cipher;
        cipher.SetKeyWithIV(reinterpret_cast<const CryptoPP::byte*>(key.data()), kKeyLength,
                            reinterpret_cast<const CryptoPP::byte*>(iv.data()), kIvLength);
        auto* sink = new CryptoPP::ArraySink(reinterpret_cast<CryptoPP::byte*>(output.data()), output.size());
        CryptoPP::StreamTransformationFilter filter(cipher, sink);
        if (size > 0) {
            filter.Put(data, size);
        }
        filter.MessageEnd();
        // The cipher may use the space after the plain text for the padding block: clear it again.
        const size_t produced = static_cast<size_t>(std::min<CryptoPP::lword>(sink->TotalPutLength(), output.size()));
        std::fill(output.begin() + static_cast<std::ptrdiff_t>(produced), output.end(), '\0');
    } catch (const CryptoPP::Exception& exception) {
        if (error != nullptr) {
            *error = exception.what();
        }
        return false;
    }
    *plain = std::move(output);
    return true;
}

} // namespace Vantor::Velk
