#pragma once
// The avatar part texture service: the textures of avatar parts by part id, counted. Created and
// deleted by the game root. Main thread only.

#include <cstdint>
#include <map>

namespace Vantor::Velk {

class AvatarPartTextures {
public:
    AvatarPartTextures();
    ~AvatarPartTextures();
    AvatarPartTextures(const AvatarPartTextures&) = delete;
    AvatarPartTextures& operator=(const AvatarPartTextures&) = delete;

    static AvatarPartTextures* GetInstance();

    void Acquire(int32_t partId) { ++m_parts[partId]; }
    // Drops one reference; forgotten at 0; unknown parts are ignored.
    void Release(int32_t partId);
    int32_t ReferenceCount(int32_t partId) const;

private:
    std::map<int32_t, int32_t> m_parts;
};

} // namespace Vantor::Velk
