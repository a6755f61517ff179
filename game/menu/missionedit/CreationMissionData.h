#pragma once
// A user-made mission, as far as its save image goes: the mission keeps its content as the 4,624-byte
// image it writes of itself, and an image buffer of its own that it reads itself back from. Main thread
// only.

#include <array>
#include <cstddef>
#include <cstdint>

namespace Vantor::Velk {

class CreationMissionData {
public:
    static constexpr size_t kImageSize = 4624;
    using Image = std::array<uint8_t, kImageSize>;

    // An empty mission.
    void Clear() { m_content.fill(0); }
    // Writes the mission's image into out (kImageSize bytes).
    void WriteImage(uint8_t* out) const;
    // The mission's own image buffer; ReadImage takes the mission from it.
    Image& ImageBuffer() { return m_buffer; }
    void ReadImage() { m_content = m_buffer; }

    const Image& Content() const { return m_content; }
    Image& Content() { return m_content; }

private:
    Image m_content{};
    Image m_buffer{};
};

} // namespace Vantor::Velk
