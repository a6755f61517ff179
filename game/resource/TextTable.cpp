#include "game/resource/TextTable.h"

#include "engine/core/Log.h"
#include "engine/graphics/EmbContainer.h"

#include <boost/algorithm/string/classification.hpp>
#include <boost/algorithm/string/split.hpp>
#include <boost/lexical_cast.hpp>

#include <algorithm>
#include <new>

namespace Vantor::Velk {

namespace {

constexpr const char* kTextTableLogChannel = "Resource";
} // namespace

TextTable::TextTable(const void* image, uint64_t size) : package(image) {
    const auto* bytes = static_cast<const uint8_t*>(image);
    if (bytes == nullptr) {
        return;
    }
    EmbContainer container;
    std::string error;
    if (!container.Parse(bytes, static_cast<size_t>(size), false, &error, false)) {
        LogPrint(kTextTableLogChannel, "text table: %s; the table is empty", error.c_str());
        return;
    }
    firstEntry = container.Count() > 0 ? container.At(0).data : nullptr;
    std::string text;
    if (container.Count() > 1 && container.At(1).data != nullptr) {
        text.assign(reinterpret_cast<const char*>(container.At(1).data), container.At(1).size);
    }
    std::vector<std::string> lines;
    boost::algorithm::split(lines, text, boost::algorithm::is_any_of("\r\n"));
    try {
        for (const std::string& line : lines) {
            std::vector<std::string> columns;
            boost::algorithm::split(columns, line, boost::algorithm::is_any_of(","));
            if (columns.size() < 2 || columns[1].empty()) {
                continue;
            }
            m_names[columns[1]] = boost::lexical_cast<int32_t>(columns[0]);
        }
    } catch (const boost::bad_lexical_cast& error) {
        m_names.clear();
        LogPrint(kTextTableLogChannel, "text table: %s; the table is empty", error.what());
    }
}

TextTable::~TextTable() = default;

TextTable* TextTable::Create(const void* image, uint64_t size) {
    return new (std::nothrow) TextTable(image, size);
}

int32_t TextTable::Lookup(const std::string& name) const {
    const auto found = m_names.find(name);
    return found != m_names.end() ? found->second : -1;
}

void TextTable::GetNamesInNumberOrder(std::vector<std::string>& out) const {
    out.clear();
    std::vector<int32_t> numbers;
    numbers.reserve(m_names.size());
    for (const auto& entry : m_names) {
        numbers.push_back(entry.second);
    }
    std::sort(numbers.begin(), numbers.end());
    for (const int32_t number : numbers) {
        for (const auto& entry : m_names) {
            if (entry.second == number) {
                out.push_back(entry.first);
                break;
            }
        }
    }
}

} // namespace Vantor::Velk
