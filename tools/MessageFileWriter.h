#pragma once
// Writes message files (".msg") in the form the game's message table reads
// (game/resource/MessageFile.h): header, label table, entry table, one variant table per entry,
// then the strings, each UTF-8 ending in a zero byte.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace Velk::Tools {

struct MessageEntry {
    std::string label;
    std::vector<std::string> variants; // variant 0 is the text the game shows
};

class MessageFileWriter {
public:
    // Appends an entry with one text.
    void Add(std::string label, std::string text);
    // Appends an entry with any number of variants (none is allowed).
    void Add(MessageEntry entry);

    size_t EntryCount() const { return m_entries.size(); }
    const std::vector<MessageEntry>& Entries() const { return m_entries; }

    // The file image. False with *error when a label or text holds a zero byte or the image
    // would reach 4 GiB.
    bool Build(std::vector<uint8_t>* image, std::string* error) const;
    // Writes the image to a file (replacing it), creating missing parent folders.
    bool WriteFile(const std::filesystem::path& path, std::string* error) const;

private:
    std::vector<MessageEntry> m_entries;
};

} // namespace Velk::Tools
