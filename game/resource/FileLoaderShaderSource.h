#pragma once
// The game shader pack's file source in the program: requests go through the FileLoader (archives
// only, flags 0x4000). Stateless; one instance serves any number of packs.

#include "engine/graphics/GameShaderPack.h"

namespace Vantor::Velk {

class FileLoaderShaderSource : public ShaderFileSource {
public:
    static FileLoaderShaderSource& GetInstance();
    std::unique_ptr<ShaderFileRequest> Request(const char* path) override;
};

} // namespace Vantor::Velk
