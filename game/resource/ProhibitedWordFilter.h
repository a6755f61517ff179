#pragma once
// Testing player-typed texts against the prohibited words of the player's language. The words come
// from one enciphered list file with one column per language; a filter reads and deciphers it when it
// is made, so every filter sees the file as it is then. A filter lives for one check. Main thread only.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Vantor::Velk {

class KeySettings;

// A text filter; the base accepts every text.
class TextFilter {
public:
    TextFilter() = default;
    virtual ~TextFilter();
    TextFilter(const TextFilter&) = delete;
    TextFilter& operator=(const TextFilter&) = delete;

    // Tests the text (consumed): *ok 1 when it may be used. Returns 1.
    virtual int32_t Check(std::string text, int32_t* ok);
    // The same test on a copy of the text. Returns 1.
    virtual int32_t CheckRef(const std::string& text, int32_t* ok);
    // The entry the screens use: Check on a copy and CheckRef on the text; *ok is 1 when both gave 1.
    // The status is 1 when either returned non-zero, else CheckRef's result.
    virtual int32_t CheckAll(const std::string& text, int32_t* ok);
    // Readies the filter. Returns 1.
    virtual int32_t Prepare();
    // Does nothing.
    virtual void Idle();
};

// The word lists by Language index (nine lists; Japanese stays empty).
using ProhibitedWordLists = std::array<std::vector<std::string>, 9>;

// The filter the screens make.
class ProhibitedWordFilter : public TextFilter {
public:
    // Where the list file lives.
    static constexpr const char* kListPath = "resource/mox7/steam/_.data";
    static constexpr uint32_t kListFlags = 0x4000;
    static constexpr size_t kKeyLength = 32;
    static constexpr size_t kIvLength = 16;

    // Loads the lists with the installed key settings (KeySettings::Installed).
    ProhibitedWordFilter();
    // Loads the lists with the given key settings (not owned; used only during construction and
    // LoadLists, which must not outlive them). Null: the file counts as unreadable.
    explicit ProhibitedWordFilter(const KeySettings* keys);
    ~ProhibitedWordFilter() override;

    int32_t Check(std::string text, int32_t* ok) override;
    int32_t CheckRef(const std::string& text, int32_t* ok) override;
    int32_t Prepare() override;

    // Reads and deciphers the list file and replaces the lists: 1 when the file was read, 0 when it
    // could not be read or deciphered (lists unchanged; the reason is logged).
    int32_t LoadLists();
    // The test itself: *ok 0 when the text holds a prohibited word of the language setting as a whole
    // word, else 1. Returns 1.
    int32_t Contains(std::string text, int32_t* ok);

    const ProhibitedWordLists& Lists() const;

    // The plain text of a list file in its lists: lines end with a line feed (CR LF counts as one);
    // the columns of a line are separated by commas; column n fills the list of ListLanguage(n).
    static void ParseLists(std::string_view plain, ProhibitedWordLists* lists);
    // Deciphers a list file (AES-256-CBC, PKCS #7 padding) into ((size / 32) + 1) * 32 bytes whose
    // tail after the plain text is zero. False, with *error, when the key or IV is too short or the
    // cipher reports an error (bad length or padding).
    static bool Decipher(const uint8_t* data, size_t size, std::string_view key, std::string_view iv,
                         std::string* plain, std::string* error);
    // The Language whose list column n fills, or -1 for columns from 8 on.
    static int32_t ListLanguage(size_t column);
    // Whether a byte ends a word.
    static bool IsSeparator(uint8_t byte);

private:
    class Implementation;
    std::unique_ptr<Implementation> m_implementation;
};

} // namespace Vantor::Velk
