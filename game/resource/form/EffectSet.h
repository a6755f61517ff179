#pragma once
// An effect set as built from one effect of an effect package: its emitter entries (particle,
// material and texture file requests, then the loaded data, particle instance, material set and
// texture pack) and model entries (model, material, texture and animation file requests, then the
// built model, material set, texture pack and animation player, start frame, loop flag and frames,
// done flag). The part files are requested under the package's directory (flags 0x4000). Main
// thread only.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Vantor {
class Animation;
class MaterialSet;
class Model;
class TexturePack;
namespace Kestra {
class EmParticle;
class EmpImage;
} // namespace Kestra
} // namespace Vantor

namespace Vantor::Velk {

class FileHandle;

struct EffectSetEmitter {
    FileHandle* particleFile = nullptr; // owned requests
    FileHandle* materialFile = nullptr;
    FileHandle* textureFile = nullptr;
    std::unique_ptr<Kestra::EmpImage> data;
    Kestra::EmParticle* instance = nullptr;
    MaterialSet* materials = nullptr;
    TexturePack* textures = nullptr;
};

struct EffectSetModel {
    FileHandle* modelFile = nullptr; // owned requests
    FileHandle* materialFile = nullptr;
    FileHandle* textureFile = nullptr;
    FileHandle* animationFile = nullptr;
    Model* model = nullptr;
    MaterialSet* materials = nullptr;
    TexturePack* textures = nullptr;
    Animation* animation = nullptr;
    uint16_t clip = 0;
    uint16_t startFrame = 0;
    uint8_t flags = 0; // bit 0: loop
    uint16_t loopStart = 0;
    uint16_t loopEnd = 0;
    int32_t done = 0;
};

class EffectSet {
public:
    EffectSet();
    ~EffectSet();
    EffectSet(const EffectSet&) = delete;
    EffectSet& operator=(const EffectSet&) = delete;

    // Requests the part files of effect `effectNumber` of the package under `directory`: 0; -3
    // without package data; -1 (logged) for a package the reader refuses.
    int32_t BuildFromPackage(const uint8_t* package, size_t size, const std::string& directory, int32_t effectNumber);
    // Releases every request (the built objects are their owners' to release first).
    void ReleaseRequests();

    // The path each request was made for.
    std::string PathOf(const FileHandle* request) const;

    std::vector<EffectSetEmitter> emitters;
    std::vector<EffectSetModel> models;

private:
    FileHandle* Request(const std::string& directory, const std::string& name);

    std::map<const FileHandle*, std::string> m_paths;
};

} // namespace Vantor::Velk
