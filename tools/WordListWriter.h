#pragma once
// Writes the prohibited-word list file the game reads (game/resource/ProhibitedWordFilter.h): lines of
// comma-separated words, one column per language (English, French, Italian, German, Spanish, Russian,
// Brazilian Portuguese, Latin-American Spanish), each line ended by a line feed, enciphered with
// AES-256-CBC and PKCS #7 padding. The key is 32 characters used as the key bytes; the cipher uses the
// first 16 characters of the IV setting.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace Velk::Tools {

// Column of each language in a list line.
enum class WordListColumn : int {
    English = 0,
    French = 1,
    Italian = 2,
    German = 3,
    Spanish = 4,
    Russian = 5,
    BrazilianPortuguese = 6,
    LatinAmericanSpanish = 7,
};
constexpr int kWordListColumnCount = 8;

class WordListWriter {
public:
    // Appends a line; columns beyond the given ones are left out, empty columns stay empty.
    void AddLine(std::vector<std::string> columns);
    // Appends a word to a language's column, on the first line whose column is still empty.
    void AddWord(WordListColumn column, std::string word);

    // The plain text. False with *error when a word holds a character the format cannot carry
    // (comma, double quote, '#', '/', CR, LF or a zero byte).
    bool BuildPlainText(std::string* plain, std::string* error) const;
    // The enciphered file image.
    bool Build(std::string_view key, std::string_view iv, std::vector<uint8_t>* image, std::string* error) const;
    // Writes the image to a file (replacing it), creating missing parent folders.
    bool WriteFile(const std::filesystem::path& path, std::string_view key, std::string_view iv,
                   std::string* error) const;

    // Enciphers any plain text as a list file. False with *error when the key is not 32 characters or
    // the IV has fewer than 16.
    static bool Encipher(std::string_view plain, std::string_view key, std::string_view iv, std::vector<uint8_t>* image,
                         std::string* error);

private:
    std::vector<std::vector<std::string>> m_lines;
};

} // namespace Velk::Tools
