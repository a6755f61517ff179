#include "game/resource/FaceSprites.h"

#include "engine/core/Log.h"
#include "engine/graphics/TexturePack.h"
#include "game/data/CardDatabase.h"
#include "game/data/CardDatabaseFormat.h"
#include "game/resource/AddOnManager.h"
#include "game/resource/CpkBinderManager.h"
#include "game/resource/FileHandle.h"
#include "game/resource/FileLoader.h"
#include "game/resource/GameData.h"
#include "game/resource/MessageTable.h"

#include <algorithm>
#include <cctype>

namespace Vantor::Velk {

namespace {

constexpr const char* kFaceLogChannel = "Resource";
constexpr const char* kFaceFolder = "resource/Menu/character/sprite/bc";
constexpr int32_t kFaceFirstSpecialCard = 220000;
constexpr int32_t kFaceLastSpecialCard = 220050;
constexpr int32_t kFaceSpecialCardsInData = 8;
// "MN" + "_" + variant (2) + suffix (3) + ".emb" (4) after the folder's slash: the shortest name.
constexpr size_t kFaceShortestPath = 13;

std::string LowerFaceCode(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The request of a language file: from the current language's pack when it provides the path.
std::unique_ptr<FileHandle> RequestLanguageFile(const std::string& path) {
    if (AddOnManager::HasFile(path)) {
        if (AddOnManager* manager = AddOnManager::GetInstance()) {
            return manager->RequestFile(AddOnManager::LanguagePackId(), path, kFileRequestFlags, nullptr, 0);
        }
    }
    return std::unique_ptr<FileHandle>(FileLoader::GetInstance().Request(path.c_str(), kFileRequestFlags, nullptr, 0, 0));
}

std::unique_ptr<FileHandle> OpenLanguageFile(const std::string& path) {
    if (AddOnManager::HasFile(path)) {
        if (AddOnManager* manager = AddOnManager::GetInstance()) {
            return manager->OpenFile(AddOnManager::LanguagePackId(), path, kFileRequestFlags, nullptr, 0);
        }
    }
    std::unique_ptr<FileHandle> file(FileHandle::Create());
    if (file) {
        file->OpenSync(path.c_str(), kFileRequestFlags, nullptr, 0);
    }
    return file;
}

std::unique_ptr<FaceSpriteRequest> RequestFaceFiles(FaceSpritePaths paths) {
    std::unique_ptr<FileHandle> face(FileLoader::GetInstance().Request(paths.face.c_str(), kFileRequestFlags, nullptr, 0, 0));
    std::unique_ptr<FileHandle> language = RequestLanguageFile(paths.language);
    return std::make_unique<FaceSpriteRequest>(std::move(face), std::move(language), std::move(paths));
}

// The loaded image of a file as (data, size), or null.
const void* FaceFileImage(FileHandle* file, size_t* size) {
    *size = 0;
    if (file == nullptr || file->GetState() != 6 || file->GetData() == nullptr || file->GetSize() <= 0) {
        return nullptr;
    }
    *size = static_cast<size_t>(file->GetSize());
    return file->GetData();
}

} // namespace

FaceSpritePaths MakeFaceSpritePaths(const std::string& characterCode, const std::string& variant, int32_t language) {
    const std::string folder = kFaceFolder + LowerFaceCode(characterCode) + "/MN" + characterCode + "_";
    return {folder + variant + "_FACE.emb", folder + "B0" + LanguageSuffix(language) + ".emb"};
}

bool DeriveFaceSpritePaths(const std::string& path, FaceSpritePaths* out) {
    if (path.size() < kFaceShortestPath) {
        return false;
    }
    out->face = path;
    out->face.replace(path.size() - 6, 2, "FACE");
    out->language = path;
    out->language[path.size() - 8] = '0';
    return true;
}

std::string PictureVariant(const char* pictureCode) {
    if (pictureCode == nullptr || pictureCode[0] == '\0' || pictureCode[1] == '\0') {
        return std::string();
    }
    return std::string(pictureCode, 2);
}

FaceSpriteRequest::FaceSpriteRequest(std::unique_ptr<FileHandle> face, std::unique_ptr<FileHandle> language,
                                     FaceSpritePaths paths)
    : m_face(std::move(face)), m_language(std::move(language)), m_paths(std::move(paths)) {}

void FaceSpriteRequest::Release() {
    delete this;
}

FaceSpriteRequest::~FaceSpriteRequest() = default;

bool FaceSpriteRequest::IsLoaded() const {
    constexpr int32_t kLoaded = 6;
    if (m_face && m_face->GetState() != kLoaded) {
        return false;
    }
    return !(m_language && m_language->GetState() != kLoaded);
}

bool FaceSpriteRequest::IsFailed() const {
    constexpr int32_t kFailed = -1;
    return (m_face && m_face->GetState() == kFailed) || (m_language && m_language->GetState() == kFailed);
}

TexturePack* FaceSpriteRequest::CreateTexturePack() const {
    if (!m_face || !m_language || !IsLoaded()) {
        return nullptr;
    }
    TexturePack* pack = TexturePack::Create();
    if (pack == nullptr) {
        return nullptr;
    }
    pack->Load(m_face->GetData(), static_cast<size_t>(m_face->GetSize()));
    pack->Append(m_language->GetData(), static_cast<size_t>(m_language->GetSize()));
    return pack;
}

std::map<int32_t, std::string>& SpecialCardCodes() {
    static std::map<int32_t, std::string> codes = [] {
        std::map<int32_t, std::string> map;
        for (int32_t id = kFaceFirstSpecialCard; id < kFaceFirstSpecialCard + kFaceSpecialCardsInData; ++id) {
            const std::string* code = GameData::Get().Find("SpecialCardCodes", "Card." + std::to_string(id));
            map[id] = code != nullptr ? *code : std::string();
        }
        return map;
    }();
    return codes;
}

std::unique_ptr<FaceSpriteRequest> LoadCharaFaceSprite(int32_t cardIndex) {
    const CardDatabase* database = CardDatabase::GetInstance();
    const CardData::CardRecord* record = database != nullptr ? database->GetCardRecord(cardIndex) : nullptr;
    const std::string code = record != nullptr && record->characterCode != nullptr ? record->characterCode : "";
    const std::string variant = record != nullptr ? PictureVariant(record->variantCode) : std::string();
    return RequestFaceFiles(MakeFaceSpritePaths(code, variant, MessageTable::GetInstance().language));
}

std::unique_ptr<FaceSpriteRequest> LoadCardFaceSprite(const CardData::CardRecord& card) {
    std::string code;
    if (card.id >= kFaceFirstSpecialCard && card.id <= kFaceLastSpecialCard) {
        code = SpecialCardCodes()[card.id]; // an unknown special card is added with an empty code
    } else if (card.characterCode != nullptr) {
        code = card.characterCode;
    }
    return RequestFaceFiles(
        MakeFaceSpritePaths(code, PictureVariant(card.variantCode), MessageTable::GetInstance().language));
}

std::unique_ptr<FaceSpriteRequest> LoadFaceSprite(const std::string& faceSpritePath) {
    FaceSpritePaths paths;
    if (!DeriveFaceSpritePaths(faceSpritePath, &paths)) {
        LogPrint(kFaceLogChannel, "face sprite path \"%s\" is too short; nothing is requested", faceSpritePath.c_str());
        return nullptr;
    }
    return RequestFaceFiles(std::move(paths));
}

TexturePack* LoadFaceTexturePack(const std::string& path) {
    TexturePack* pack = TexturePack::Create();
    if (pack == nullptr) {
        return nullptr;
    }
    FaceSpritePaths paths;
    if (path.size() >= 9 && path[path.size() - 9] == 'B' && DeriveFaceSpritePaths(path, &paths)) {
        std::unique_ptr<FileHandle> face(FileHandle::Create());
        if (face) {
            face->OpenSync(paths.face.c_str(), kFileRequestFlags, nullptr, 0);
        }
        std::unique_ptr<FileHandle> language = OpenLanguageFile(paths.language);
        size_t size = 0;
        const void* image = FaceFileImage(face.get(), &size);
        pack->Load(image, size);
        image = FaceFileImage(language.get(), &size);
        if (image != nullptr) {
            pack->Append(image, size);
        }
        return pack;
    }
    std::unique_ptr<FileHandle> file(FileHandle::Create());
    if (file) {
        file->OpenSync(path.c_str(), kFileRequestFlags, nullptr, 0);
        size_t size = 0;
        const void* image = FaceFileImage(file.get(), &size);
        pack->Load(image, size);
    }
    return pack;
}

} // namespace Vantor::Velk
