#include "game/resource/model/CharacterResourceRequest.h"

#include "engine/core/Log.h"
#include "game/resource/CpkBinderManager.h"
#include "game/resource/FileHandle.h"
#include "game/resource/FileLoader.h"
#include "game/resource/model/CharacterResourceAdapter.h"

#include <regex>

namespace Vantor::Velk {

namespace {

constexpr const char* kCharacterRequestLogChannel = "Resource";
constexpr int32_t kCharacterRequestLoaded = 6;
constexpr int32_t kCharacterRequestFailed = -1;

} // namespace

std::string RenameBgResourceRoot(const std::string& text) {
    static const std::regex opening("<BgResourceAdapter>", std::regex::ECMAScript);
    return std::regex_replace(text, opening, "<CharacterResourceAdapter>");
}

CharacterResourceRequest::~CharacterResourceRequest() {
    Release();
}

void CharacterResourceRequest::ReleaseFile() {
    if (file != nullptr) {
        FileLoader::GetInstance().Release(file);
        file->Destroy();
        file = nullptr;
    }
}

void CharacterResourceRequest::Release() {
    ReleaseFile();
    if (adapter) {
        adapter->CancelLoad();
        adapter.reset();
    }
}

bool CharacterResourceRequest::Request(const std::string& path) {
    Release();
    m_path = path;
    file = FileLoader::GetInstance().Request(path.c_str(), kFileRequestFlags, nullptr, 0, 0);
    return file != nullptr;
}

int32_t CharacterResourceRequest::Poll() {
    if (adapter) {
        return 1;
    }
    const int32_t state = file != nullptr ? file->GetState() : kCharacterRequestFailed;
    if (state == kCharacterRequestFailed || state == 0) {
        LogPrint(kCharacterRequestLogChannel, "character description %s could not be loaded",
                 file != nullptr ? m_path.c_str() : "(none requested)");
        ReleaseFile();
        return -1;
    }
    if (state != kCharacterRequestLoaded) {
        return 0;
    }
    const auto* data = static_cast<const char*>(file->GetData());
    const int64_t size = file->GetSize();
    adapter = std::make_unique<CharacterResourceAdapter>();
    adapter->Parse(data, static_cast<uint64_t>(size));
    const CharacterResourceData* description = adapter->GetData();
    if (description != nullptr && description->skeleton.empty() && data != nullptr && size > 0) {
        const std::string renamed = RenameBgResourceRoot(std::string(data, static_cast<size_t>(size)));
        adapter->Parse(renamed.data(), renamed.size());
        if (adapter->GetData() != nullptr && adapter->GetData()->skeleton.empty()) {
            LogPrint(kCharacterRequestLogChannel, "character description %s names no skeleton", m_path.c_str());
        }
    }
    ReleaseFile();
    return 1;
}

CharacterResourceRequestHolder::CharacterResourceRequestHolder()
    : request(std::make_shared<CharacterResourceRequest>()) {}

CharacterResourceRequestHolder::~CharacterResourceRequestHolder() = default;

} // namespace Vantor::Velk
