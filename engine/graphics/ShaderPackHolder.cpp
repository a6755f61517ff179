#include "engine/graphics/ShaderPackHolder.h"

#include "engine/graphics/GameShaderPack.h"

namespace Vantor {

ShaderPackHolder::ShaderPackHolder() = default;
ShaderPackHolder::~ShaderPackHolder() = default;

void ShaderPackHolder::Hold(std::unique_ptr<GameShaderPack> pack) {
    m_pack = std::move(pack);
}

} // namespace Vantor
