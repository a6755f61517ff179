#include "game/resource/form/EffectSet.h"

#include "engine/core/Log.h"
#include "engine/effect/EmpImage.h"
#include "game/battle/EffectPackage.h"
#include "game/resource/FileHandle.h"
#include "game/resource/FileLoader.h"

namespace Vantor::Velk {

namespace {

constexpr uint32_t kEffectSetFileFlags = 0x4000;

void ReleaseRequest(FileHandle*& handle) {
    if (handle != nullptr) {
        FileLoader::GetInstance().Release(handle);
        handle->Destroy();
        handle = nullptr;
    }
}

} // namespace

EffectSet::EffectSet() = default;

FileHandle* EffectSet::Request(const std::string& directory, const std::string& name) {
    if (name.empty()) {
        return nullptr;
    }
    const std::string path = directory + name;
    FileHandle* request = FileLoader::GetInstance().Request(path.c_str(), kEffectSetFileFlags, nullptr, 0, 0);
    if (request != nullptr) {
        m_paths[request] = path;
    }
    return request;
}

std::string EffectSet::PathOf(const FileHandle* request) const {
    const auto found = m_paths.find(request);
    return found != m_paths.end() ? found->second : std::string();
}

EffectSet::~EffectSet() {
    ReleaseRequests();
}

int32_t EffectSet::BuildFromPackage(const uint8_t* package, size_t size, const std::string& directory,
                                    int32_t effectNumber) {
    if (package == nullptr || size == 0) {
        return -3;
    }
    std::vector<EffectPackage::PartNames> parts;
    if (const char* reason = EffectPackage::ReadPartNames(package, size, effectNumber, &parts)) {
        LogPrint("Effect", "effect package in %s refused: %s", directory.c_str(), reason);
        return -1;
    }
    for (const EffectPackage::PartNames& part : parts) {
        const EffectPackage::PartFiles files = EffectPackage::ResolvePartFiles(part);
        if (files.kind == 1) {
            EffectSetEmitter emitter;
            emitter.particleFile = Request(directory, files.files[0]);
            emitter.materialFile = Request(directory, files.files[1]);
            emitter.textureFile = Request(directory, files.files[2]);
            emitters.push_back(std::move(emitter));
        } else if (files.kind == 2) {
            EffectSetModel model;
            model.modelFile = Request(directory, files.files[0]);
            model.materialFile = Request(directory, files.files[1]);
            model.textureFile = Request(directory, files.files[2]);
            model.animationFile = Request(directory, files.files[3]);
            model.clip = part.clip;
            models.push_back(model);
        }
    }
    return 0;
}

void EffectSet::ReleaseRequests() {
    for (EffectSetEmitter& emitter : emitters) {
        ReleaseRequest(emitter.particleFile);
        ReleaseRequest(emitter.materialFile);
        ReleaseRequest(emitter.textureFile);
    }
    for (EffectSetModel& model : models) {
        ReleaseRequest(model.modelFile);
        ReleaseRequest(model.materialFile);
        ReleaseRequest(model.textureFile);
        ReleaseRequest(model.animationFile);
    }
    m_paths.clear();
}

} // namespace Vantor::Velk
