#include "game/battle/EffectPackage.h"

#include "game/battle/BattleParticleEffect.h"
#include "game/render/EffectFile.h"

#include "engine/core/Log.h"
#include "engine/effect/EmParticleEngine.h"
#include "engine/graphics/Animation.h"
#include "engine/graphics/MaterialSet.h"
#include "engine/graphics/Model.h"
#include "engine/graphics/TexturePack.h"
#include "game/resource/FileHandle.h"

#include <cstring>
#include <string_view>
#include <vector>

namespace Vantor::Velk::EffectPackage {

namespace {

constexpr const char* kPackageEngineName = "ParticleEngine";

// Little-endian reads at an offset already checked against the package.
uint32_t PackageU32(const uint8_t* data, size_t offset) {
    return static_cast<uint32_t>(data[offset]) | (static_cast<uint32_t>(data[offset + 1]) << 8) |
           (static_cast<uint32_t>(data[offset + 2]) << 16) | (static_cast<uint32_t>(data[offset + 3]) << 24);
}

uint16_t PackageU16(const uint8_t* data, size_t offset) {
    return static_cast<uint16_t>(data[offset] | (data[offset + 1] << 8));
}

// True when [offset, offset + length) lies inside the package.
bool PackageHolds(size_t size, uint64_t offset, uint64_t length) {
    return offset <= size && length <= size - offset;
}

// The zero-terminated name at the offset, or false when it does not end inside the package.
bool PackageName(const uint8_t* data, size_t size, uint64_t offset, std::string* name) {
    if (offset >= size) {
        return false;
    }
    const void* end = std::memchr(data + offset, 0, size - static_cast<size_t>(offset));
    if (end == nullptr) {
        return false;
    }
    name->assign(reinterpret_cast<const char*>(data + offset), static_cast<const uint8_t*>(end) - (data + offset));
    return true;
}

// The whole file, or null when it cannot be read.
EffectPartFile ReadPartFile(const std::string& path) {
    FileHandle* handle = FileHandle::Create();
    if (handle == nullptr) {
        return nullptr;
    }
    EffectPartFile bytes;
    if (handle->OpenSync(path.c_str(), 0, nullptr, 0) == 1 && handle->GetState() == 6 && handle->GetData() != nullptr &&
        handle->GetSize() > 0) {
        const auto* data = static_cast<const uint8_t*>(handle->GetData());
        bytes = std::make_shared<std::vector<uint8_t>>(data, data + handle->GetSize());
    } else {
        LogPrint("Effect", "effect part file %s could not be read", path.c_str());
    }
    handle->Destroy();
    return bytes;
}

// The name with its first `from` replaced by `to` (the name itself when it has none).
std::string ReplacePartExtension(const std::string& name, std::string_view from, std::string_view to) {
    std::string result = name;
    const size_t at = result.find(from);
    if (at != std::string::npos) {
        result.replace(at, from.size(), to);
    }
    return result;
}

// A texture pack holding the textures of an "#EMB" image (an empty pack for any other image).
EffectTexturePackPtr MakePartTextures(const EffectPartFile& image) {
    EffectTexturePackPtr pack(TexturePack::Create());
    if (pack != nullptr && image != nullptr && image->size() >= 4 && std::memcmp(image->data(), "#EMB", 4) == 0 &&
        pack->Load(image->data(), image->size()) != 0) {
        LogPrint("Effect", "effect texture image: some textures could not be made");
    }
    return pack;
}

// A material set built from the part's material-set image (empty without one or when the image is
// refused; the load logs why).
EffectMaterialSetPtr MakePartMaterials(const EffectPartFile& image) {
    EffectMaterialSetPtr set(MaterialSet::Create());
    if (set != nullptr && image != nullptr && set->Load(image->data(), image->size()) != 0) {
        LogPrint("Effect", "effect material image: some materials could not be made");
    }
    return set;
}

} // namespace

const char* ReadPartNames(const uint8_t* data, size_t size, int32_t effectNumber, std::vector<PartNames>* parts) {
    parts->clear();
    if (size < kHeaderBytes || std::memcmp(data, kMagic, sizeof(kMagic)) != 0) {
        return "not an effect package";
    }
    const uint16_t effectCount = PackageU16(data, 12);
    const uint32_t table = PackageU32(data, 16);
    if (effectNumber < 0 || effectNumber >= effectCount || table == 0) {
        return "no such effect";
    }
    const uint64_t effect = static_cast<uint64_t>(table) + kEffectBytes * static_cast<uint64_t>(effectNumber);
    if (!PackageHolds(size, effect, kEffectBytes)) {
        return "effect table outside the package";
    }
    const uint16_t partCount = PackageU16(data, static_cast<size_t>(effect) + 30);
    const uint32_t partOffset = PackageU32(data, static_cast<size_t>(effect) + 32);
    if (partCount == 0 || partOffset == 0) {
        return nullptr; // an effect without parts
    }
    const uint64_t records = effect + partOffset;
    if (!PackageHolds(size, records, kPartBytes * static_cast<uint64_t>(partCount))) {
        return "part records outside the package";
    }
    // Every record is checked before any is kept, so a refused package yields nothing.
    std::vector<PartNames> result;
    for (uint16_t index = 0; index < partCount; ++index) {
        const uint64_t record = records + kPartBytes * index;
        const uint8_t nameCount = data[record + 3];
        const uint32_t nameTable = PackageU32(data, static_cast<size_t>(record) + 8);
        PartNames part;
        if (nameCount != 0 && nameTable != 0) {
            if (!PackageHolds(size, record + nameTable, 4ull * nameCount)) {
                return "name table outside the package";
            }
            for (uint8_t n = 0; n < nameCount; ++n) {
                std::string name;
                const uint64_t at = record + PackageU32(data, static_cast<size_t>(record + nameTable) + 4u * n);
                if (!PackageName(data, size, at, &name)) {
                    return "part name outside the package";
                }
                part.names.push_back(std::move(name));
            }
        }
        part.clip = PackageU16(data, static_cast<size_t>(record) + 4);
        result.push_back(std::move(part));
    }
    *parts = std::move(result);
    return nullptr;
}

PartFiles ResolvePartFiles(const PartNames& part) {
    PartFiles files;
    const std::vector<std::string>& names = part.names;
    if (names.empty()) {
        return files;
    }
    auto nameOr = [&](size_t n, std::string_view from, std::string_view to) {
        return n < names.size() && !names[n].empty() ? names[n] : ReplacePartExtension(names[0], from, to);
    };
    if (names[0].find(".emp") != std::string::npos) {
        files.kind = 1;
        files.files[0] = names[0];
        files.files[1] = nameOr(1, ".emp", ".emm");
        files.files[2] = nameOr(2, ".emp", ".emb");
    } else if (names[0].find(".emo") != std::string::npos) {
        files.kind = 2;
        files.files[0] = names[0];
        files.files[1] = nameOr(1, ".emo", ".emm");
        files.files[2] = nameOr(2, ".emo", ".emb");
        if (names.size() > 3) {
            files.files[3] = names[3];
        }
    }
    return files;
}

int32_t EffectCount(const uint8_t* data, size_t size) {
    if (data == nullptr || size < kHeaderBytes || std::memcmp(data, kMagic, sizeof(kMagic)) != 0) {
        return -1;
    }
    return PackageU16(data, 12);
}

int32_t Parse(EffectFile* file, const uint8_t* data, size_t size, const std::string& directory, int32_t mode,
              int32_t effectNumber) {
    static_cast<void>(mode);
    if (file == nullptr || data == nullptr || size == 0) {
        return -3;
    }
    std::vector<PartNames> parts;
    if (const char* reason = ReadPartNames(data, size, effectNumber, &parts)) {
        LogPrint("Effect", "effect package in %s refused: %s", directory.c_str(), reason);
        return -1;
    }
    for (const PartNames& partRecord : parts) {
        const PartFiles files = ResolvePartFiles(partRecord);
        if (files.kind == 1) {
            EffectEmitterPart part;
            part.particleFile = ReadPartFile(directory + files.files[0]);
            part.materialFile = ReadPartFile(directory + files.files[1]);
            part.textureFile = ReadPartFile(directory + files.files[2]);
            file->emitters.push_back(std::move(part));
        } else if (files.kind == 2) {
            EffectModelPart part;
            part.modelFile = ReadPartFile(directory + files.files[0]);
            part.materialFile = ReadPartFile(directory + files.files[1]);
            part.textureFile = ReadPartFile(directory + files.files[2]);
            if (!files.files[3].empty()) {
                part.animationFile = ReadPartFile(directory + files.files[3]);
            }
            part.clipIndex = partRecord.clip;
            part.speed = 1.0f;
            file->models.push_back(std::move(part));
        } else if (!partRecord.names.empty()) {
            LogPrint("Effect", "effect package part %s skipped: neither a particle nor a model file",
                     partRecord.names[0].c_str());
        }
    }
    return 0;
}

void BuildParts(EffectFile* file) {
    if (file == nullptr) {
        return;
    }
    for (EffectModelPart& part : file->models) {
        if (part.modelFile == nullptr || part.model != nullptr) {
            continue;
        }
        part.model.reset(Model::CreateFromEmo(part.modelFile->data(), part.modelFile->size()));
        if (part.model == nullptr) {
            LogPrint("Effect", "effect model image refused (%zu bytes)", part.modelFile->size());
        }
        part.materials = MakePartMaterials(part.materialFile);
        part.textures = MakePartTextures(part.textureFile);
        if (part.model != nullptr) {
            part.model->BindMaterials(part.materials.get());
        }
        if (part.animationFile != nullptr && part.animation == nullptr) {
            EffectAnimationPtr animation(Animation::Create());
            if (animation != nullptr &&
                animation->Load(part.animationFile->data(), part.animationFile->size()) == 0 &&
                animation->GetImage() != nullptr) {
                animation->SelectClip(part.clipIndex);
                part.animation = std::move(animation);
            }
        }
    }
    Kestra::EmParticleEngine* engine = Kestra::EmParticleEngineManager::GetInstance().FindEngine(kPackageEngineName);
    for (EffectEmitterPart& part : file->emitters) {
        if (part.particleFile == nullptr || part.effectData != nullptr) {
            continue;
        }
        part.materials = MakePartMaterials(part.materialFile);
        part.textures = MakePartTextures(part.textureFile);
        part.effectData = part.particleFile->data();
        // The image stays with the part (particleFile); the effect reads it in place.
        part.effect = BattleParticleEffect::Create(engine, part.effectData,
                                                   part.particleFile->size(), 1.0f, part.materials.get());
    }
}

uint8_t* LoadParticlePackage(const std::string& path, EffectEmitterPart* part) {
    if (part == nullptr) {
        return nullptr;
    }
    *part = EffectEmitterPart();
    const EffectPartFile package = ReadPartFile(path);
    if (package == nullptr) {
        return nullptr;
    }
    const int32_t effectCount = EffectCount(package->data(), package->size());
    if (effectCount < 0) {
        LogPrint("Effect", "effect package %s refused: not an effect package", path.c_str());
        return nullptr;
    }
    std::string name;
    for (int32_t effect = 0; effect < effectCount && name.empty(); ++effect) {
        std::vector<PartNames> parts;
        if (const char* reason = ReadPartNames(package->data(), package->size(), effect, &parts)) {
            LogPrint("Effect", "effect package %s refused: %s", path.c_str(), reason);
            return nullptr;
        }
        if (!parts.empty() && !parts[0].names.empty()) {
            name = parts[0].names[0];
        }
    }
    // Only the first name counts: the material and texture files are named after it.
    const PartFiles files = ResolvePartFiles(PartNames{{name}, 0});
    if (files.kind != 1) {
        LogPrint("Effect", "effect package %s names no particle file", path.c_str());
        return nullptr;
    }
    const std::string directory = GetDirectoryPart(path);
    EffectEmitterPart loaded;
    loaded.particleFile = ReadPartFile(directory + files.files[0]);
    if (loaded.particleFile == nullptr) {
        return nullptr;
    }
    loaded.materialFile = ReadPartFile(directory + files.files[1]);
    loaded.textureFile = ReadPartFile(directory + files.files[2]);
    loaded.materials = MakePartMaterials(loaded.materialFile);
    loaded.textures = MakePartTextures(loaded.textureFile);
    loaded.effectData = loaded.particleFile->data();
    *part = std::move(loaded);
    return part->effectData;
}

} // namespace Vantor::Velk::EffectPackage
