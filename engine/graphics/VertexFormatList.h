#pragma once
// The built-in vertex formats every mesh is drawn with: per format its attribute mask and an
// input-layout object made from its element list. Draw code picks a format by index and binds it.
// The engine layer loads the list once at start (after the render manager, before the shader
// tables) and clears it at termination; both run on the main thread.

#include <cstdint>
#include <vector>

namespace Vantor {

class GpuObject;

namespace Kestra {
class EmDrawContext;
} // namespace Kestra

// Attribute mask bits of a format (the input flags of shaders, plus the compact-variant bit).
namespace VertexAttribute {
constexpr uint32_t kPosition = 0x001;
constexpr uint32_t kNormal = 0x002;
constexpr uint32_t kTexCoord0 = 0x004;
constexpr uint32_t kTexCoord1 = 0x008;
constexpr uint32_t kTexCoord2 = 0x010;
constexpr uint32_t kColor0 = 0x040;
constexpr uint32_t kTangent = 0x080;
constexpr uint32_t kBlend = 0x200;
constexpr uint32_t kColor1 = 0x400;
constexpr uint32_t kCompact = 0x8000;
} // namespace VertexAttribute

struct VertexFormat {
    virtual ~VertexFormat();

    GpuObject* inputLayout = nullptr;   // one reference, or null when it could not be made
    std::vector<GpuObject*> derived;    // further objects made from this format, one reference each
    uint32_t mask = 0;
    int32_t index = 0;
};

class VertexFormatList {
public:
    static constexpr int32_t kBuiltInCount = 76;

    // The list (empty until loaded).
    static VertexFormatList& GetInstance();

    VertexFormatList() = default;
    virtual ~VertexFormatList();
    VertexFormatList(const VertexFormatList&) = delete;
    VertexFormatList& operator=(const VertexFormatList&) = delete;

    // Reserves room for the built-ins and adds formats 0 to 75 in order; sets the loaded flag. A
    // format whose input layout cannot be made is added without one.
    void LoadBuiltIn();
    // Writes SetInputLayout with the format's input layout (the packet takes its reference) when
    // the index names a format that has one; otherwise nothing.
    void Bind(Kestra::EmDrawContext& context, int32_t index) const;
    // Drops every entry's references and deletes the entries; count 0.
    void ClearFormats();

    bool IsLoaded() const { return m_loaded != 0; }
    int32_t GetCount() const { return static_cast<int32_t>(m_entries.size()); }
    // The entry at index, or null outside the list.
    const VertexFormat* Get(int32_t index) const;
    // The vertex stride of a built-in format (the end of its last element); 0 outside 0..75.
    static uint32_t GetStride(int32_t index);
    // The byte offset of a built-in format's blend-indices element when the format has more than
    // one element; -1 otherwise and outside 0..75.
    static int32_t GetBlendIndexOffset(int32_t index);

private:
    int32_t m_loaded = 0;
    std::vector<VertexFormat*> m_entries;
};

} // namespace Vantor
