#include "game/resource/GameDataFile.h"

#include "game/resource/CpkBinderManager.h"
#include "game/resource/FileHandle.h"

#include "engine/core/Log.h"

#include <memory>

namespace Vantor::Velk {

namespace {

constexpr const char* kLogChannel = "Resource";

std::string_view Trim(std::string_view text) {
    size_t begin = 0;
    while (begin < text.size() && (text[begin] == ' ' || text[begin] == '\t')) {
        ++begin;
    }
    size_t end = text.size();
    while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t')) {
        --end;
    }
    return text.substr(begin, end - begin);
}

// Resolves the escapes of a value; false on an unknown escape or a backslash at the end.
bool Unescape(std::string_view text, std::string* out, std::string* reason) {
    out->clear();
    out->reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\\') {
            out->push_back(c);
            continue;
        }
        if (i + 1 >= text.size()) {
            *reason = "backslash at the end of the value";
            return false;
        }
        const char next = text[++i];
        switch (next) {
        case '\\':
            out->push_back('\\');
            break;
        case 'n':
            out->push_back('\n');
            break;
        case 't':
            out->push_back('\t');
            break;
        case 's':
            out->push_back(' ');
            break;
        default:
            *reason = std::string("unknown escape \\") + next;
            return false;
        }
    }
    return true;
}

struct FileHandleDeleter {
    void operator()(FileHandle* handle) const {
        if (handle != nullptr) {
            handle->Destroy();
        }
    }
};

} // namespace

const std::string* GameDataSection::Find(std::string_view key) const {
    const auto found = m_index.find(key);
    return found != m_index.end() ? &m_entries[found->second].value : nullptr;
}

bool GameDataSection::Add(std::string key, std::string value) {
    if (m_index.find(key) != m_index.end()) {
        return false;
    }
    m_index.emplace(key, m_entries.size());
    m_entries.push_back({std::move(key), std::move(value)});
    return true;
}

void GameDataFile::Clear() {
    m_sections.clear();
    m_index.clear();
}

bool GameDataFile::Parse(std::string_view text, std::string* error) {
    Clear();
    if (text.substr(0, 3) == "\xEF\xBB\xBF") {
        text.remove_prefix(3);
    }

    GameDataSection* current = nullptr;
    std::string reason;
    size_t lineNumber = 0;
    size_t position = 0;
    while (position <= text.size() && reason.empty()) {
        const size_t end = text.find('\n', position);
        std::string_view line =
            text.substr(position, end == std::string_view::npos ? std::string_view::npos : end - position);
        position = end == std::string_view::npos ? text.size() + 1 : end + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }

        const std::string_view trimmed = Trim(line);
        if (trimmed.empty() || trimmed.front() == '#' || trimmed.front() == ';') {
            continue;
        }
        if (trimmed.front() == '[') {
            if (trimmed.back() != ']' || trimmed.size() < 2) {
                reason = "section heading without a closing bracket";
                break;
            }
            const std::string_view name = Trim(trimmed.substr(1, trimmed.size() - 2));
            if (name.empty()) {
                reason = "empty section name";
            } else if (name.find_first_of("[]") != std::string_view::npos) {
                reason = "bracket inside a section name";
            } else if (m_index.find(name) != m_index.end()) {
                reason = "section [" + std::string(name) + "] appears twice";
            } else {
                m_index.emplace(std::string(name), m_sections.size());
                current = &m_sections.emplace_back(std::string(name));
            }
            continue;
        }

        const size_t equals = trimmed.find('=');
        if (equals == std::string_view::npos) {
            reason = "line is neither an entry, a heading nor a comment";
            break;
        }
        const std::string_view key = Trim(trimmed.substr(0, equals));
        if (key.empty()) {
            reason = "empty key";
            break;
        }
        std::string value;
        if (!Unescape(Trim(trimmed.substr(equals + 1)), &value, &reason)) {
            break;
        }
        if (current == nullptr) {
            // Entries before the first heading: the section with the empty name.
            m_index.emplace(std::string(), m_sections.size());
            current = &m_sections.emplace_back(std::string());
        }
        if (!current->Add(std::string(key), std::move(value))) {
            reason = "key " + std::string(key) + " appears twice in its section";
        }
    }

    if (!reason.empty()) {
        Clear();
        if (error != nullptr) {
            *error = "line " + std::to_string(lineNumber) + ": " + reason;
        }
        return false;
    }
    return true;
}

bool GameDataFile::Load(const char* path) {
    Clear();
    const char* shownPath = path != nullptr ? path : "(null)";
    std::unique_ptr<FileHandle, FileHandleDeleter> handle(FileHandle::Create());
    if (handle == nullptr) {
        LogPrint(kLogChannel, "game data %s: no file handle could be made", shownPath);
        return false;
    }
    if (path == nullptr || handle->OpenSync(path, kFileRequestFlags, nullptr, 0) != 1) {
        LogPrint(kLogChannel, "game data %s could not be read (error %d)", shownPath, handle->GetError());
        return false;
    }
    const int64_t size = handle->GetSize();
    const char* data = static_cast<const char*>(handle->GetData());
    if (size < 0 || (size > 0 && data == nullptr)) {
        LogPrint(kLogChannel, "game data %s could not be read", shownPath);
        return false;
    }
    std::string error;
    const bool parsed = Parse(std::string_view(data, static_cast<size_t>(size)), &error);
    handle->Close();
    if (!parsed) {
        LogPrint(kLogChannel, "game data %s rejected: %s", shownPath, error.c_str());
        return false;
    }
    return true;
}

const GameDataSection* GameDataFile::FindSection(std::string_view name) const {
    const auto found = m_index.find(name);
    return found != m_index.end() ? &m_sections[found->second] : nullptr;
}

const std::string* GameDataFile::Find(std::string_view section, std::string_view key) const {
    const GameDataSection* found = FindSection(section);
    return found != nullptr ? found->Find(key) : nullptr;
}

const char* GameDataFile::FindText(std::string_view section, std::string_view key) const {
    const std::string* value = Find(section, key);
    return value != nullptr ? value->c_str() : nullptr;
}

} // namespace Vantor::Velk
