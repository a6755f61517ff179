// velk-pack: packs the files below a folder into one archive.
//
//   velk-pack [--key-file FILE] [--encrypt SUFFIX]... OUTPUT FOLDER
//
// Entry paths are the files' paths relative to FOLDER, with "/" between folders, in byte order.
// Files whose path ends with one of the SUFFIXes (without regard to ASCII case) are enciphered,
// which needs --key-file: a text file whose first line is the 32-byte key as 64 hexadecimal digits
// and whose second line is the 16-character initial counter block. The key is never printed.

#include "game/resource/StringUtil.h"
#include "platform/archive/ArchivePath.h"
#include "tools/ArchivePacker.h"

#include <algorithm>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace {

int Usage() {
    std::cerr << "usage: velk-pack [--key-file FILE] [--encrypt SUFFIX]... OUTPUT FOLDER\n";
    return 2;
}

bool ReadKeyFile(const std::string& path, Velk::Tools::ArchiveKey* key) {
    std::ifstream in(path);
    std::string keyLine;
    std::string ivLine;
    if (!std::getline(in, keyLine) || !std::getline(in, ivLine)) {
        return false;
    }
    while (!keyLine.empty() && (keyLine.back() == '\r' || keyLine.back() == ' ')) {
        keyLine.pop_back();
    }
    if (!ivLine.empty() && ivLine.back() == '\r') {
        ivLine.pop_back();
    }
    if (keyLine.size() != key->key.size() * 2 || ivLine.size() != key->iv.size()) {
        return false;
    }
    for (size_t i = 0; i < key->key.size(); ++i) {
        const int high = Vantor::Velk::HexDigitValue(keyLine[2 * i]);
        const int low = Vantor::Velk::HexDigitValue(keyLine[2 * i + 1]);
        if (high < 0 || low < 0) {
            return false;
        }
        key->key[i] = static_cast<uint8_t>(high * 16 + low);
    }
    std::copy(ivLine.begin(), ivLine.end(), key->iv.begin());
    return true;
}

} // namespace

int main(int argc, char** argv) {
    std::string keyFile;
    std::vector<std::string> suffixes;
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--key-file" && i + 1 < argc) {
            keyFile = argv[++i];
        } else if (argument == "--encrypt" && i + 1 < argc) {
            suffixes.emplace_back(argv[++i]);
        } else if (argument.rfind("--", 0) == 0) {
            return Usage();
        } else {
            positional.push_back(argument);
        }
    }
    if (positional.size() != 2) {
        return Usage();
    }
    const std::filesystem::path output = positional[0];
    const std::filesystem::path folder = positional[1];

    Velk::Tools::ArchivePacker packer;
    if (!keyFile.empty()) {
        Velk::Tools::ArchiveKey key;
        if (!ReadKeyFile(keyFile, &key)) {
            std::cerr << "velk-pack: cannot read the key file \"" << keyFile << "\"\n";
            return 1;
        }
        packer.SetKey(key);
    }

    std::error_code error;
    std::vector<std::filesystem::path> files;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        if (it->is_regular_file()) {
            files.push_back(it->path());
        }
    }
    if (error) {
        std::cerr << "velk-pack: cannot list \"" << folder.string() << "\": " << error.message() << "\n";
        return 1;
    }
    std::sort(files.begin(), files.end());

    for (const std::filesystem::path& file : files) {
        const std::string entryPath = file.lexically_relative(folder).generic_string();
        std::ifstream in(file, std::ios::binary);
        std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (!in.good() && !in.eof()) {
            std::cerr << "velk-pack: cannot read \"" << file.string() << "\"\n";
            return 1;
        }
        const std::string normalized = Platform::Archive::NormalizeEntryPath(entryPath);
        const bool encrypt = std::any_of(suffixes.begin(), suffixes.end(), [&normalized](const std::string& suffix) {
            const std::string wanted = Platform::Archive::NormalizeEntryPath(suffix);
            return normalized.size() >= wanted.size() &&
                   normalized.compare(normalized.size() - wanted.size(), wanted.size(), wanted) == 0;
        });
        packer.Add(entryPath, std::move(data), encrypt);
    }

    std::string message;
    if (!packer.WriteFile(output, &message)) {
        std::cerr << "velk-pack: " << message << "\n";
        return 1;
    }
    std::cout << "velk-pack: " << packer.EntryCount() << " entries written to " << output.string() << "\n";
    return 0;
}
