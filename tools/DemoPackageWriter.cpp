#include "tools/DemoPackageWriter.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>
#include <system_error>

namespace Velk::Tools {

namespace {

constexpr const char* kDemoEndCommand = "ＥＮＤ";
constexpr size_t kDemoWriterHeaderSize = 8;
constexpr size_t kDemoWriterRecordSize = 16;
constexpr size_t kDemoWriterEntrySize = 16;
constexpr size_t kDemoWriterCommandSize = 16;
constexpr int32_t kDemoWriterMaxParameters = 32767;

size_t AlignDemoOffset(size_t offset) {
    return (offset + 3) & ~size_t{3};
}

template <typename T> void PutDemoField(std::vector<uint8_t>& bytes, size_t offset, T value) {
    std::memcpy(bytes.data() + offset, &value, sizeof(value));
}

// The entries of a demo as stored: sorted by frame (stable), then the closing command.
std::vector<DemoEntry> StoredDemoEntries(const DemoScript& demo) {
    std::vector<DemoEntry> entries = demo.entries;
    std::stable_sort(entries.begin(), entries.end(),
                     [](const DemoEntry& a, const DemoEntry& b) { return a.frame < b.frame; });
    DemoEntry end;
    end.frame = entries.empty() ? demo.length : std::max(demo.length, entries.back().frame);
    end.command = kDemoEndCommand;
    entries.push_back(end);
    return entries;
}

} // namespace

DemoValue DemoValue::Int(int32_t value) {
    DemoValue result;
    result.kind = Kind::Int;
    result.intValue = value;
    return result;
}

DemoValue DemoValue::Float(float value) {
    DemoValue result;
    result.kind = Kind::Float;
    result.floatValue = value;
    return result;
}

DemoValue DemoValue::Byte(uint8_t value) {
    DemoValue result;
    result.kind = Kind::Byte;
    result.byteValue = value;
    return result;
}

DemoValue DemoValue::String(std::string value) {
    DemoValue result;
    result.kind = Kind::String;
    result.text = std::move(value);
    return result;
}

void DemoPackageWriter::AddDemo(const DemoScript& demo) {
    m_demos.push_back(demo);
}

bool DemoPackageWriter::Build(std::vector<uint8_t>* package, std::string* error) const {
    auto fail = [&](const std::string& text) {
        if (error != nullptr) {
            *error = text;
        }
        return false;
    };
    std::vector<std::vector<DemoEntry>> demos;
    for (const DemoScript& demo : m_demos) {
        demos.push_back(StoredDemoEntries(demo));
    }

    // Sizes of each part, then their places.
    size_t offset = kDemoWriterHeaderSize + 8 * demos.size();
    std::vector<size_t> demoOffsets;
    for (const auto& entries : demos) {
        demoOffsets.push_back(offset);
        offset += kDemoWriterRecordSize + kDemoWriterEntrySize * entries.size();
    }
    std::vector<std::vector<size_t>> commandOffsets(demos.size());
    for (size_t demo = 0; demo < demos.size(); ++demo) {
        for (const DemoEntry& entry : demos[demo]) {
            if (entry.values.size() > static_cast<size_t>(kDemoWriterMaxParameters)) {
                return fail("command " + entry.command + " has more than 32767 parameters");
            }
            for (size_t k = 32; k < entry.values.size(); ++k) {
                const bool isString = entry.values[k].kind == DemoValue::Kind::String;
                if (isString != (entry.values[k % 32].kind == DemoValue::Kind::String)) {
                    return fail("command " + entry.command + ": parameters " + std::to_string(k % 32) + " and " +
                                std::to_string(k) + " must both be strings or both not");
                }
            }
            commandOffsets[demo].push_back(offset);
            offset += kDemoWriterCommandSize + 8 * entry.values.size();
        }
    }
    std::vector<std::vector<std::vector<size_t>>> valueOffsets(demos.size());
    for (size_t demo = 0; demo < demos.size(); ++demo) {
        for (const DemoEntry& entry : demos[demo]) {
            std::vector<size_t> places;
            for (const DemoValue& value : entry.values) {
                offset = AlignDemoOffset(offset);
                places.push_back(offset);
                offset += value.kind == DemoValue::Kind::String ? 8 : 4;
            }
            valueOffsets[demo].push_back(std::move(places));
        }
    }
    // Texts, each stored once.
    std::map<std::string, size_t> texts;
    auto placeText = [&](const std::string& text) {
        if (texts.emplace(text, offset).second) {
            offset += text.size() + 1;
        }
    };
    for (size_t demo = 0; demo < demos.size(); ++demo) {
        if (m_demos[demo].name.find('\0') != std::string::npos) {
            return fail("demo name holds a NUL");
        }
        placeText(m_demos[demo].name);
        for (const DemoEntry& entry : demos[demo]) {
            if (entry.command.find('\0') != std::string::npos) {
                return fail("command name holds a NUL");
            }
            placeText(entry.command);
            for (const DemoValue& value : entry.values) {
                if (value.kind == DemoValue::Kind::String) {
                    if (value.text.find('\0') != std::string::npos) {
                        return fail("string parameter holds a NUL");
                    }
                    placeText(value.text);
                }
            }
        }
    }

    std::vector<uint8_t> bytes(offset, 0);
    bytes[0] = '#';
    PutDemoField<int32_t>(bytes, 4, static_cast<int32_t>(demos.size()));
    for (const auto& [text, at] : texts) {
        std::memcpy(bytes.data() + at, text.data(), text.size());
    }
    for (size_t demo = 0; demo < demos.size(); ++demo) {
        const size_t record = demoOffsets[demo];
        PutDemoField<uint64_t>(bytes, kDemoWriterHeaderSize + 8 * demo, record);
        PutDemoField<uint64_t>(bytes, record, texts.at(m_demos[demo].name));
        PutDemoField<int32_t>(bytes, record + 8, static_cast<int32_t>(demos[demo].size()));
        PutDemoField<int32_t>(bytes, record + 12, m_demos[demo].length);
        for (size_t index = 0; index < demos[demo].size(); ++index) {
            const DemoEntry& entry = demos[demo][index];
            const size_t entryAt = record + kDemoWriterRecordSize + kDemoWriterEntrySize * index;
            const size_t command = commandOffsets[demo][index];
            PutDemoField<int32_t>(bytes, entryAt, entry.frame);
            PutDemoField<uint64_t>(bytes, entryAt + 8, command);
            uint32_t mask = 0;
            for (size_t k = 0; k < entry.values.size(); ++k) {
                if (entry.values[k].kind == DemoValue::Kind::String) {
                    mask |= 1u << (k % 32);
                }
            }
            PutDemoField<uint64_t>(bytes, command, texts.at(entry.command));
            PutDemoField<uint32_t>(bytes, command + 8, mask);
            PutDemoField<int16_t>(bytes, command + 12, static_cast<int16_t>(entry.values.size()));
            for (size_t k = 0; k < entry.values.size(); ++k) {
                const DemoValue& value = entry.values[k];
                const size_t at = valueOffsets[demo][index][k];
                PutDemoField<uint64_t>(bytes, command + kDemoWriterCommandSize + 8 * k, at);
                switch (value.kind) {
                case DemoValue::Kind::Int:
                    PutDemoField<int32_t>(bytes, at, value.intValue);
                    break;
                case DemoValue::Kind::Float:
                    PutDemoField<float>(bytes, at, value.floatValue);
                    break;
                case DemoValue::Kind::Byte:
                    bytes[at] = value.byteValue;
                    break;
                case DemoValue::Kind::String:
                    PutDemoField<uint64_t>(bytes, at, texts.at(value.text));
                    break;
                }
            }
        }
    }
    *package = std::move(bytes);
    return true;
}

bool DemoPackageWriter::WriteFile(const std::filesystem::path& path, std::string* error) const {
    std::vector<uint8_t> bytes;
    if (!Build(&bytes, error)) {
        return false;
    }
    std::error_code code;
    if (path.has_parent_path()) {
        std::filesystem::create_directories(path.parent_path(), code);
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (code || !out) {
        if (error != nullptr) {
            *error = "cannot write " + path.string();
        }
        return false;
    }
    return true;
}

} // namespace Velk::Tools
