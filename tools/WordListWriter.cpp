#include "tools/WordListWriter.h"

#include <cryptopp/aes.h>
#include <cryptopp/filters.h>
#include <cryptopp/modes.h>

#include <fstream>
#include <system_error>

namespace Velk::Tools {

namespace {

constexpr size_t kKeyLength = 32;
constexpr size_t kIvLength = 16;

void SetError(std::string* error, std::string text) {
    if (error != nullptr) {
        *error = std::move(text);
    }
}

} // namespace

void WordListWriter::AddLine(std::vector<std::string> columns) {
    m_lines.push_back(std::move(columns));
}

void WordListWriter::AddWord(WordListColumn column, std::string word) {
    const size_t index = static_cast<size_t>(column);
    for (std::vector<std::string>& line : m_lines) {
        if (line.size() <= index) {
            line.resize(index + 1);
        }
        if (line[index].empty()) {
            line[index] = std::move(word);
            return;
        }
    }
    std::vector<std::string> line(index + 1);
    line[index] = std::move(word);
    m_lines.push_back(std::move(line));
}

bool WordListWriter::BuildPlainText(std::string* plain, std::string* error) const {
    static constexpr std::string_view kForbidden{",\"#/\r\n\0", 7};
    std::string text;
    for (const std::vector<std::string>& line : m_lines) {
        for (size_t column = 0; column < line.size(); ++column) {
            if (line[column].find_first_of(kForbidden) != std::string::npos) {
                SetError(error,
                         "word list: the word \"" + line[column] + "\" holds a character the format cannot carry");
                return false;
            }
            if (column > 0) {
                text += ',';
            }
            text += line[column];
        }
        text += '\n';
    }
    *plain = std::move(text);
    return true;
}

bool WordListWriter::Build(std::string_view key, std::string_view iv, std::vector<uint8_t>* image,
                           std::string* error) const {
    std::string plain;
    return BuildPlainText(&plain, error) && Encipher(plain, key, iv, image, error);
}

bool WordListWriter::WriteFile(const std::filesystem::path& path, std::string_view key, std::string_view iv,
                               std::string* error) const {
    std::vector<uint8_t> image;
    if (!Build(key, iv, &image, error)) {
        return false;
    }
    std::error_code ec;
    if (path.has_parent_path()) {
        std::filesystem::create_directories(path.parent_path(), ec);
        if (ec) {
            SetError(error, "cannot create " + path.parent_path().string() + ": " + ec.message());
            return false;
        }
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
    out.close();
    if (!out) {
        SetError(error, "cannot write " + path.string());
        return false;
    }
    return true;
}

bool WordListWriter::Encipher(std::string_view plain, std::string_view key, std::string_view iv,
                              std::vector<uint8_t>* image, std::string* error) {
    if (key.size() != kKeyLength || iv.size() < kIvLength) {
        SetError(error, "word list: the key must be 32 characters and the IV at least 16");
        return false;
    }
    try {
        CryptoPP::CBC_Mode<CryptoPP::AES>::Encryption cipher;
        cipher.SetKeyWithIV(reinterpret_cast<const CryptoPP::byte*>(key.data()), kKeyLength,
                            reinterpret_cast<const CryptoPP::byte*>(iv.data()), kIvLength);
        std::string output;
        CryptoPP::StringSource source(
            reinterpret_cast<const CryptoPP::byte*>(plain.data()), plain.size(), true,
            new CryptoPP::StreamTransformationFilter(cipher, new CryptoPP::StringSink(output)));
        image->assign(output.begin(), output.end());
    } catch (const CryptoPP::Exception& exception) {
        SetError(error, std::string("word list: ") + exception.what());
        return false;
    }
    return true;
}

} // namespace Velk::Tools
