#include "platform/os/PrivateProfile.h"

#include "platform/os/Files.h"
#include "platform/os/Folders.h"
#include "platform/os/Text.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace Platform::Os {

namespace {

// One lock for every profile call of the process: a write reads, changes and replaces the whole
// file, and must not interleave with another.
std::mutex g_profileMutex;

enum class LineKind { Other, Section, Key };

struct Line {
    std::string text; // as it stands in the file, without the line break
    LineKind kind = LineKind::Other;
    std::string name;  // section or key name, trimmed
    std::string value; // key value, trimmed and unquoted
};

struct Document {
    std::vector<Line> lines;
    bool utf8Bom = false;
    std::string newline = "\r\n";
};

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool NamesEqual(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (LowerAscii(a[i]) != LowerAscii(b[i])) {
            return false;
        }
    }
    return true;
}

void Classify(Line& line, bool inSection) {
    const std::string_view trimmed = Trim(line.text);
    line.kind = LineKind::Other;
    line.name.clear();
    line.value.clear();
    if (trimmed.empty() || trimmed.front() == ';' || trimmed.front() == '#') {
        return;
    }
    if (trimmed.front() == '[') {
        const size_t close = trimmed.find(']');
        if (close != std::string_view::npos) {
            line.kind = LineKind::Section;
            line.name = std::string(Trim(trimmed.substr(1, close - 1)));
        }
        return;
    }
    const size_t equals = trimmed.find('=');
    if (!inSection || equals == std::string_view::npos) {
        return;
    }
    const std::string_view name = Trim(trimmed.substr(0, equals));
    if (name.empty()) {
        return;
    }
    std::string_view value = Trim(trimmed.substr(equals + 1));
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    line.kind = LineKind::Key;
    line.name = std::string(name);
    line.value = std::string(value);
}

std::string DecodeUtf16File(std::string_view bytes, bool bigEndian) {
    std::u16string wide;
    wide.reserve(bytes.size() / 2);
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto first = static_cast<unsigned char>(bytes[i]);
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        wide.push_back(static_cast<char16_t>(bigEndian ? (first << 8) | second : (second << 8) | first));
    }
    return Utf16ToUtf8(wide);
}

Document Parse(std::string_view bytes) {
    Document document;
    std::string text;
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
        static_cast<unsigned char>(bytes[1]) == 0xFE) {
        text = DecodeUtf16File(bytes.substr(2), false);
    } else if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFE &&
               static_cast<unsigned char>(bytes[1]) == 0xFF) {
        text = DecodeUtf16File(bytes.substr(2), true);
    } else if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") {
        document.utf8Bom = true;
        text = std::string(bytes.substr(3));
    } else {
        text = std::string(bytes);
    }

    const size_t firstBreak = text.find('\n');
    if (firstBreak != std::string::npos) {
        document.newline = firstBreak > 0 && text[firstBreak - 1] == '\r' ? "\r\n" : "\n";
    }
    bool inSection = false;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        const size_t next = end == std::string::npos ? text.size() : end + 1;
        if (end == std::string::npos) {
            end = text.size();
        }
        if (end > start && text[end - 1] == '\r') {
            --end;
        }
        Line line;
        line.text = text.substr(start, end - start);
        Classify(line, inSection);
        if (line.kind == LineKind::Section) {
            inSection = true;
        }
        document.lines.push_back(std::move(line));
        start = next;
    }
    return document;
}

std::string Serialize(const Document& document) {
    std::string out;
    if (document.utf8Bom) {
        out = "\xEF\xBB\xBF";
    }
    for (const Line& line : document.lines) {
        out += line.text;
        out += document.newline;
    }
    return out;
}

std::optional<std::string> SystemPath(const char16_t* fileName) {
    if (fileName == nullptr || *fileName == u'\0') {
        return std::nullopt;
    }
    return ToSystemPath(std::u16string(fileName));
}

std::string Narrow(const char16_t* text) {
    return Utf16ToUtf8(text != nullptr ? std::u16string_view(text) : std::u16string_view());
}

// Loads the file; a missing or unreadable file reads as empty.
Document Load(const char16_t* fileName) {
    std::optional<std::string> path = SystemPath(fileName);
    std::string bytes;
    if (!path || ReadWholeFile(*path, &bytes) != FileReadResult::Ok) {
        return Document{};
    }
    return Parse(bytes);
}

std::vector<std::string> SectionNames(const Document& document) {
    std::vector<std::string> names;
    for (const Line& line : document.lines) {
        if (line.kind != LineKind::Section || line.name.empty()) {
            continue;
        }
        const bool seen = std::any_of(names.begin(), names.end(),
                                      [&](const std::string& name) { return NamesEqual(name, line.name); });
        if (!seen) {
            names.push_back(line.name);
        }
    }
    return names;
}

// Calls visit(index) for every key line inside a section of the given name, in file order.
template <typename Visit> void ForEachKeyIn(const Document& document, std::string_view section, Visit visit) {
    bool inside = false;
    for (size_t i = 0; i < document.lines.size(); ++i) {
        const Line& line = document.lines[i];
        if (line.kind == LineKind::Section) {
            inside = NamesEqual(line.name, section);
        } else if (inside && line.kind == LineKind::Key) {
            visit(i);
        }
    }
}

std::vector<std::string> KeyNames(const Document& document, std::string_view section) {
    std::vector<std::string> names;
    ForEachKeyIn(document, section, [&](size_t i) {
        const std::string& name = document.lines[i].name;
        const bool seen =
            std::any_of(names.begin(), names.end(), [&](const std::string& known) { return NamesEqual(known, name); });
        if (!seen) {
            names.push_back(name);
        }
    });
    return names;
}

std::optional<size_t> FindKey(const Document& document, std::string_view section, std::string_view key) {
    std::optional<size_t> found;
    ForEachKeyIn(document, section, [&](size_t i) {
        if (!found && NamesEqual(document.lines[i].name, key)) {
            found = i;
        }
    });
    return found;
}

// Writes a list of names, each null-terminated and the list ended by a second null. A list that
// does not fit is cut and the result is bufferSize - 2.
uint32_t CopyList(const std::vector<std::string>& names, char16_t* buffer, uint32_t bufferSize) {
    if (buffer == nullptr || bufferSize == 0) {
        return 0;
    }
    if (bufferSize == 1) {
        buffer[0] = u'\0';
        return 0;
    }
    std::u16string list;
    for (const std::string& name : names) {
        list += Utf8ToUtf16(name);
        list.push_back(u'\0');
    }
    if (list.size() + 1 <= bufferSize) {
        std::copy(list.begin(), list.end(), buffer);
        buffer[list.size()] = u'\0';
        if (list.empty()) {
            buffer[1] = u'\0';
        }
        return static_cast<uint32_t>(list.size());
    }
    std::copy(list.begin(), list.begin() + (bufferSize - 2), buffer);
    buffer[bufferSize - 2] = u'\0';
    buffer[bufferSize - 1] = u'\0';
    return bufferSize - 2;
}

// Copies a value with its terminator; a value that does not fit is cut and the result is
// bufferSize - 1.
uint32_t CopyValue(const std::u16string& value, char16_t* buffer, uint32_t bufferSize) {
    if (buffer == nullptr || bufferSize == 0) {
        return 0;
    }
    const size_t count = std::min<size_t>(value.size(), bufferSize - 1);
    std::copy(value.begin(), value.begin() + static_cast<std::ptrdiff_t>(count), buffer);
    buffer[count] = u'\0';
    return static_cast<uint32_t>(count);
}

bool HasLineBreak(std::string_view text) {
    return text.find_first_of("\r\n") != std::string_view::npos;
}

// Names that would change the structure of the file when written are refused: a line break would
// start a new line, "=" would end a key name early, "]" would end a section name early, and a key
// starting like a section or a comment would not read back as a key.
bool IsWritableSection(std::string_view name) {
    return !name.empty() && !HasLineBreak(name) && name.find(']') == std::string_view::npos;
}

bool IsWritableKey(std::string_view name) {
    return !name.empty() && !HasLineBreak(name) && name.find('=') == std::string_view::npos && name.front() != '[' &&
           name.front() != ';' && name.front() != '#';
}

} // namespace

uint32_t GetPrivateProfileSectionNames(char16_t* buffer, uint32_t bufferSize, const char16_t* fileName) {
    std::lock_guard<std::mutex> guard(g_profileMutex);
    return CopyList(SectionNames(Load(fileName)), buffer, bufferSize);
}

uint32_t GetPrivateProfileString(const char16_t* section, const char16_t* key, const char16_t* defaultValue,
                                 char16_t* buffer, uint32_t bufferSize, const char16_t* fileName) {
    if (buffer == nullptr || bufferSize == 0) {
        return 0;
    }
    std::lock_guard<std::mutex> guard(g_profileMutex);
    const Document document = Load(fileName);
    if (section == nullptr) {
        return CopyList(SectionNames(document), buffer, bufferSize);
    }
    const std::string sectionName(Trim(Narrow(section)));
    if (key == nullptr) {
        return CopyList(KeyNames(document, sectionName), buffer, bufferSize);
    }
    const std::string keyName(Trim(Narrow(key)));
    const std::optional<size_t> found = FindKey(document, sectionName, keyName);
    if (found) {
        return CopyValue(Utf8ToUtf16(document.lines[*found].value), buffer, bufferSize);
    }
    std::u16string fallback = defaultValue != nullptr ? std::u16string(defaultValue) : std::u16string();
    while (!fallback.empty() && (fallback.back() == u' ' || fallback.back() == u'\t')) {
        fallback.pop_back();
    }
    return CopyValue(fallback, buffer, bufferSize);
}

uint32_t GetPrivateProfileInt(const char16_t* section, const char16_t* key, int32_t defaultValue,
                              const char16_t* fileName) {
    char16_t buffer[256];
    const uint32_t length = GetPrivateProfileString(section, key, u"", buffer, 256, fileName);
    if (section == nullptr || key == nullptr || length == 0) {
        return static_cast<uint32_t>(defaultValue);
    }
    size_t i = 0;
    bool negative = false;
    if (buffer[i] == u'-' || buffer[i] == u'+') {
        negative = buffer[i] == u'-';
        ++i;
    }
    uint32_t result = 0;
    for (; i < length && buffer[i] >= u'0' && buffer[i] <= u'9'; ++i) {
        result = result * 10u + static_cast<uint32_t>(buffer[i] - u'0');
    }
    return negative ? 0u - result : result;
}

bool WritePrivateProfileString(const char16_t* section, const char16_t* key, const char16_t* value,
                               const char16_t* fileName) {
    const std::optional<std::string> path = SystemPath(fileName);
    if (!path || section == nullptr) {
        return false;
    }
    const std::string sectionName(Trim(Narrow(section)));
    if (!IsWritableSection(sectionName)) {
        return false;
    }
    std::string keyName;
    if (key != nullptr) {
        keyName = std::string(Trim(Narrow(key)));
        if (!IsWritableKey(keyName)) {
            return false;
        }
    }
    const std::string valueText = value != nullptr ? Narrow(value) : std::string();
    if (HasLineBreak(valueText)) {
        return false;
    }

    std::lock_guard<std::mutex> guard(g_profileMutex);
    std::string bytes;
    const FileReadResult read = ReadWholeFile(*path, &bytes);
    if (read == FileReadResult::Failed || read == FileReadResult::NotOpened) {
        return false;
    }
    const bool deleting = key == nullptr || value == nullptr;
    if (read == FileReadResult::Missing && deleting) {
        return true; // nothing to delete
    }
    Document document = read == FileReadResult::Ok ? Parse(bytes) : Document{};
    std::vector<Line>& lines = document.lines;

    if (key == nullptr) {
        // Delete every block of the section: its header and all lines up to the next section.
        std::vector<Line> kept;
        bool inside = false;
        for (Line& line : lines) {
            if (line.kind == LineKind::Section) {
                inside = NamesEqual(line.name, sectionName);
            }
            if (!inside) {
                kept.push_back(std::move(line));
            }
        }
        lines = std::move(kept);
    } else if (value == nullptr) {
        std::vector<size_t> matches;
        ForEachKeyIn(document, sectionName, [&](size_t i) {
            if (NamesEqual(lines[i].name, keyName)) {
                matches.push_back(i);
            }
        });
        for (auto it = matches.rbegin(); it != matches.rend(); ++it) {
            lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(*it));
        }
    } else if (const std::optional<size_t> found = FindKey(document, sectionName, keyName)) {
        Line& line = lines[*found];
        line.text = line.name + "=" + valueText;
        Classify(line, true);
    } else {
        Line added;
        added.text = keyName + "=" + valueText;
        Classify(added, true);
        // After the last key line of the section's first block, or right after its header.
        std::optional<size_t> insertAt;
        for (size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].kind != LineKind::Section || !NamesEqual(lines[i].name, sectionName)) {
                continue;
            }
            insertAt = i + 1;
            for (size_t j = i + 1; j < lines.size() && lines[j].kind != LineKind::Section; ++j) {
                if (lines[j].kind == LineKind::Key) {
                    insertAt = j + 1;
                }
            }
            break;
        }
        if (insertAt) {
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(*insertAt), std::move(added));
        } else {
            Line header;
            header.text = "[" + sectionName + "]";
            Classify(header, false);
            lines.push_back(std::move(header));
            lines.push_back(std::move(added));
        }
    }

    const std::string updated = Serialize(document);
    if (read == FileReadResult::Ok && updated == bytes) {
        return true;
    }
    return ReplaceFile(*path, updated);
}

} // namespace Platform::Os
