#pragma once
// Owner of the loaded game shader pack: the game root creates it in its manager set and deletes it at
// teardown; the pack it owns (if any) is deleted with it. Main thread only.

#include <memory>

namespace Vantor {

class GameShaderPack;

class ShaderPackHolder {
public:
    ShaderPackHolder();
    ~ShaderPackHolder();
    ShaderPackHolder(const ShaderPackHolder&) = delete;
    ShaderPackHolder& operator=(const ShaderPackHolder&) = delete;

    // Takes ownership of pack (replacing and deleting the one held before).
    void Hold(std::unique_ptr<GameShaderPack> pack);
    GameShaderPack* Get() const { return m_pack.get(); }

private:
    std::unique_ptr<GameShaderPack> m_pack;
};

} // namespace Vantor
