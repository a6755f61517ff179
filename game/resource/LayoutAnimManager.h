#pragma once
// The 2D layout animation manager and its pool. The game root creates the manager empty, gives it a
// pool (SetPool) and takes the pool back at teardown (ReleasePool). Main thread only.

#include <cstdint>
#include <memory>
#include <vector>

namespace Vantor::Velk {

class LayoutAnimPool {
public:
    static constexpr uint32_t kFlagReleased = 0x1;
    static constexpr uint32_t kFlagHidden = 0x8;
    static constexpr uint32_t kFlagUpdateHidden = 0x8000;

    struct Anim {
        uint32_t handle = 0;
        int32_t scene = 0;
        uint32_t flags = 0;
        uint32_t frame = 0;
        uint32_t frameCount = 0;
    };

    // Makes a persistent animation of the scene lasting frameCount frames; returns its handle (never 0).
    uint32_t Create(int32_t scene, uint32_t frameCount, bool visible);
    // Marks the animation released (destroyed by the next Update). Unknown handles are ignored.
    void Release(uint32_t handle);
    // Per-frame step: destroys released animations, advances the others by one frame.
    void Update();
    // True when the animation has run all its frames, is hidden without kFlagUpdateHidden, or is unknown.
    bool IsFinished(uint32_t handle) const;
    const Anim* Find(uint32_t handle) const;
    size_t Count() const { return m_anims.size(); }

private:
    std::vector<Anim> m_anims;
    uint32_t m_nextHandle = 1;
};

class LayoutAnimManager {
public:
    LayoutAnimManager();
    ~LayoutAnimManager();
    LayoutAnimManager(const LayoutAnimManager&) = delete;
    LayoutAnimManager& operator=(const LayoutAnimManager&) = delete;

    static LayoutAnimManager* GetInstance();

    void SetPool(std::unique_ptr<LayoutAnimPool> pool) { m_pool = std::move(pool); }
    void ReleasePool() { m_pool.reset(); }
    LayoutAnimPool* GetPool() const { return m_pool.get(); }

private:
    std::unique_ptr<LayoutAnimPool> m_pool;
};

} // namespace Vantor::Velk
