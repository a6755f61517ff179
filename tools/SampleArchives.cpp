#include "tools/SampleArchives.h"

#include "game/resource/CpkBinderManager.h"
#include "game/resource/KeySettings.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

namespace Velk::Tools {

namespace {

using Vantor::Velk::ArchiveTable;
using Vantor::Velk::kArchiveCount;

bool FailSampleArchive(std::string* error, std::string text) {
    if (error) {
        *error = std::move(text);
    }
    return false;
}

bool ReadFile(const std::filesystem::path& path, std::vector<uint8_t>* bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// Adds every regular file below folder, in path order, with its path relative to the folder.
bool AddFolder(const std::filesystem::path& folder, ArchivePacker* packer, std::string* error) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        return true;
    }
    std::vector<std::filesystem::path> files;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_regular_file(ec)) {
            files.push_back(it->path());
        }
    }
    if (ec) {
        return FailSampleArchive(error, "cannot read " + folder.string() + ": " + ec.message());
    }
    std::sort(files.begin(), files.end());
    for (const std::filesystem::path& file : files) {
        PackEntry entry;
        entry.path = file.lexically_relative(folder).generic_string();
        if (!ReadFile(file, &entry.data)) {
            return FailSampleArchive(error, "cannot read " + file.string());
        }
        packer->Add(std::move(entry));
    }
    return true;
}

} // namespace

bool ArchiveKeyFrom(const Vantor::Velk::KeySettings& keys, ArchiveKey* key, std::string* error) {
    std::vector<uint8_t> derived;
    if (!keys.DeriveArchiveKey(&derived) || derived.size() != key->key.size()) {
        std::fill(derived.begin(), derived.end(), 0);
        return FailSampleArchive(error, "the archive key cannot be derived from the key settings");
    }
    std::copy(derived.begin(), derived.end(), key->key.begin());
    std::fill(derived.begin(), derived.end(), 0);
    key->iv = keys.ArchiveIv();
    return true;
}

bool WriteSampleArchives(const std::filesystem::path& root, const Vantor::Velk::KeySettings& keys, std::string* error) {
    ArchiveKey key;
    if (!ArchiveKeyFrom(keys, &key, error)) {
        return false;
    }
    std::error_code ec;
    std::filesystem::create_directories(root, ec);
    if (ec) {
        return FailSampleArchive(error, "cannot create " + root.string() + ": " + ec.message());
    }
    bool written = true;
    for (int32_t index = 0; index < kArchiveCount && written; ++index) {
        ArchivePacker packer;
        packer.SetKey(key);
        if (!AddFolder(root / ArchiveTable[index].pathPrefix, &packer, error)) {
            written = false;
            break;
        }
        if (std::string_view(ArchiveTable[index].pathPrefix) == "resource/common") {
            const std::string text = kSampleEncipheredText;
            packer.Add(kSampleEncipheredEntry, std::vector<uint8_t>(text.begin(), text.end()), true);
        }
        written = packer.WriteFile(root / ArchiveTable[index].archiveFile, error);
    }
    key.key.fill(0);
    return written;
}

bool WriteSampleArchives(const std::filesystem::path& root, std::string* error) {
    const Vantor::Velk::KeySettings* keys = Vantor::Velk::KeySettings::Installed();
    if (keys == nullptr) {
        return FailSampleArchive(error, "the key settings beside the program cannot be read");
    }
    return WriteSampleArchives(root, *keys, error);
}

} // namespace Velk::Tools
