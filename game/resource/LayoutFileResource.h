#pragma once
// A loaded 2D layout file (".ems") kept outside the sprite packages (character sprites, avatar parts):
// its bytes, checked once when they are set. A file that fails the check holds no layout data.

#include <cstdint>
#include <string>
#include <vector>

namespace Vantor::Velk {

class LayoutFileResource {
public:
    LayoutFileResource() = default;
    // Takes the bytes and checks them; `name` labels the log line of a bad file.
    LayoutFileResource(std::vector<uint8_t> bytes, const std::string& name);

    // The checked layout data, or null when none was set or the file was bad.
    const uint8_t* GetLayoutData() const { return m_valid ? m_bytes.data() : nullptr; }
    size_t GetSize() const { return m_bytes.size(); }

private:
    std::vector<uint8_t> m_bytes;
    bool m_valid = false;
};

// True when the layout data is sound; otherwise writes a "Resource" log line naming the package and
// the layout index.
bool CheckLayoutData(const uint8_t* data, size_t size, const std::string& package, int32_t index);

} // namespace Vantor::Velk
