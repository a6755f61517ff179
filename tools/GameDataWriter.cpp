#include "tools/GameDataWriter.h"

#include <fstream>
#include <system_error>

namespace Velk::Tools {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

bool HasBlankEnds(const std::string& text) {
    return !text.empty() && (IsBlank(text.front()) || IsBlank(text.back()));
}

bool CheckSection(const std::string& name, std::string* error) {
    if (name.empty()) {
        return true; // the section before any heading
    }
    if (HasBlankEnds(name) || name.find_first_of("[]\r\n") != std::string::npos) {
        *error = "section name \"" + name + "\" cannot be written";
        return false;
    }
    return true;
}

bool CheckKey(const std::string& section, const std::string& key, std::string* error) {
    if (key.empty() || HasBlankEnds(key) || key.find_first_of("=\r\n") != std::string::npos || key.front() == '[' ||
        key.front() == '#' || key.front() == ';') {
        *error = "key \"" + key + "\" of section [" + section + "] cannot be written";
        return false;
    }
    return true;
}

bool AppendValue(const std::string& section, const std::string& key, const std::string& value, std::string* out,
                 std::string* error) {
    if (value.find('\r') != std::string::npos) {
        *error = "value of " + key + " in section [" + section + "] holds a carriage return";
        return false;
    }
    // Spaces before the first and after the last other character would be trimmed: escape them.
    const size_t first = value.find_first_not_of(' ');
    const size_t last = value.find_last_not_of(' ');
    for (size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (c == '\\') {
            *out += "\\\\";
        } else if (c == '\n') {
            *out += "\\n";
        } else if (c == '\t') {
            *out += "\\t";
        } else if (c == ' ' && (first == std::string::npos || i < first || i > last)) {
            *out += "\\s";
        } else {
            out->push_back(c);
        }
    }
    return true;
}

} // namespace

void GameDataWriter::Set(const std::string& section, const std::string& key, const std::string& value) {
    auto found = m_index.find(section);
    if (found == m_index.end()) {
        found = m_index.emplace(section, m_sections.size()).first;
        m_sections.push_back({section, {}, {}});
    }
    Section& target = m_sections[found->second];
    const auto entry = target.index.find(key);
    if (entry != target.index.end()) {
        target.entries[entry->second].second = value;
        return;
    }
    target.index.emplace(key, target.entries.size());
    target.entries.emplace_back(key, value);
}

bool GameDataWriter::Build(std::string* text, std::string* error) const {
    std::string local;
    std::string out;
    std::string* message = error != nullptr ? error : &local;

    // The unnamed section goes first: its entries must come before any heading.
    std::vector<const Section*> order;
    for (const Section& section : m_sections) {
        if (section.name.empty()) {
            order.insert(order.begin(), &section);
        } else {
            order.push_back(&section);
        }
    }
    bool first = true;
    for (const Section* section : order) {
        if (!CheckSection(section->name, message)) {
            return false;
        }
        if (!section->name.empty()) {
            if (!first) {
                out += '\n';
            }
            out += '[' + section->name + "]\n";
        }
        first = false;
        for (const auto& [key, value] : section->entries) {
            if (!CheckKey(section->name, key, message)) {
                return false;
            }
            out += key + " = ";
            if (!AppendValue(section->name, key, value, &out, message)) {
                return false;
            }
            out += '\n';
        }
    }
    *text = std::move(out);
    return true;
}

bool GameDataWriter::WriteFile(const std::filesystem::path& path, std::string* error) const {
    std::string text;
    if (!Build(&text, error)) {
        return false;
    }
    std::error_code ec;
    if (path.has_parent_path()) {
        std::filesystem::create_directories(path.parent_path(), ec);
        if (ec) {
            if (error != nullptr) {
                *error = "cannot create " + path.parent_path().string() + ": " + ec.message();
            }
            return false;
        }
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(text.data(), static_cast<std::streamsize>(text.size()));
    file.close();
    if (!file) {
        if (error != nullptr) {
            *error = "cannot write " + path.string();
        }
        return false;
    }
    return true;
}

} // namespace Velk::Tools
