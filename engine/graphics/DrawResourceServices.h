#pragma once
// A 2D draw resource service: a list of shared resources that draws hand in, a per-frame update, and
// the purge that drops every entry that is empty or held by the list alone. The game root keeps two.
// Main thread only.

#include <cstdint>
#include <memory>
#include <vector>

namespace Vantor {

class DrawResourceServices {
public:
    DrawResourceServices();
    ~DrawResourceServices();
    DrawResourceServices(const DrawResourceServices&) = delete;
    DrawResourceServices& operator=(const DrawResourceServices&) = delete;

    // Adds one shared resource to the list (the list then holds one reference).
    void Keep(std::shared_ptr<void> resource);
    // Per-frame step: counts the frame.
    void Update();
    // Removes every entry that is empty or whose only holder is the list (use count 1). Returns the
    // number of entries removed.
    size_t PurgeUnused();

    size_t Count() const { return m_resources.size(); }
    uint32_t FrameCount() const { return m_frames; }

private:
    std::vector<std::shared_ptr<void>> m_resources;
    uint32_t m_frames = 0;
};

} // namespace Vantor
