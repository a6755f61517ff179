#pragma once
// Writes game-data text files in the form the game reads (game/resource/GameDataFile.h): "[Section]"
// headings and "key = value" lines, UTF-8, LF line ends, values escaped where they need it.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace Velk::Tools {

class GameDataWriter {
public:
    // Sets the value of a key in a section. Sections and keys are written in the order of their
    // first Set; setting a key again replaces its value in place. Entries of the section with the
    // empty name are written first, before any heading.
    void Set(const std::string& section, const std::string& key, const std::string& value);

    // The file text. False with *error when a name cannot be written: a section name that is
    // empty-looking or holds a bracket or a line break; a key that is empty, holds '=' or a line
    // break, begins with '[', '#' or ';', or has spaces or tabs at either end; a value that holds a
    // carriage return.
    bool Build(std::string* text, std::string* error) const;
    // Writes the text to a file (replacing it), creating missing parent folders.
    bool WriteFile(const std::filesystem::path& path, std::string* error) const;

    size_t SectionCount() const { return m_sections.size(); }

private:
    struct Section {
        std::string name;
        std::vector<std::pair<std::string, std::string>> entries;
        std::map<std::string, size_t> index;
    };
    std::vector<Section> m_sections;
    std::map<std::string, size_t> m_index;
};

} // namespace Velk::Tools
