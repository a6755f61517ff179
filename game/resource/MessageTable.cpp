#include "game/resource/MessageTable.h"

#include "game/resource/AddOnManager.h"
#include "game/resource/FileHandle.h"
#include "game/resource/FileLoader.h"

#include "engine/core/Log.h"

namespace Vantor::Velk {

namespace {

constexpr const char* kLogChannel = "Resource";
constexpr const char* kMessageFolder = "resource/message/msg_";

constexpr const char* kFileSuffixes[kLanguageCount] = {"_jpn", "_eng", "_ita", "_fra", "_ger",
                                                       "_esp", "_nsp", "_brp", "_rus"};
constexpr const char* kSuffixes[kLanguageCount] = {"_ja", "_en", "_it", "_fr", "_ge", "_es", "_ns", "_br", "_ru"};
constexpr const char* kCodes[kLanguageCount] = {"ja", "en", "it", "fr", "ge", "es", "ns", "br", "ru"};
constexpr const char* kUiNames[kLanguageCount] = {"japanese", "english", "italian",   "french", "german",
                                                  "spanish",  "latam",   "brazilian", "russian"};

constexpr const char* kFileNames[MessageTable::kFileCount] = {
    "tutorial",
    "mission",
    "battle",
    "menu",
    "onegai",
    "creation_common",
    "creation_mission",
    "creation_card",
    "creation_card_tutorial",
    "creation_seal",
    "creation_seal_unit_text",
    "story",
    "common",
    "item",
    "chara",
    "gasha",
    "online",
    "ability",
    "ability_text",
    "unit",
    "unit_text",
    "shop",
    "cardmenu",
    "story_talk",
    "tips",
    "tournament",
    "accessory",
    "phase05",
    "connect",
    "patch0",
    "steam",
    "tutorial_steam",
    "cardmenu_steam",
    "arcade",
    "title",
    "herolabo_mission",
    "titre",
    "story_event",
    "staffroll",
};

const char* TableText(const char* const (&table)[kLanguageCount], int32_t language) {
    if (language < 0 || language >= kLanguageCount) {
        return "";
    }
    return table[language];
}

bool ValidFile(int32_t file) {
    return file >= 0 && file < MessageTable::kFileCount;
}

// Reads path synchronously in the language's pack when one is listed, else from the archives.
// Null only when no handle could be made.
OwnedFileHandle OpenSyncForLanguage(const std::string& path, int32_t language) {
    const int32_t pack = AddOnManager::LanguagePackIdFor(language);
    if (pack != kNoAddOn) {
        if (AddOnManager* addOns = AddOnManager::GetInstance()) {
            return addOns->OpenFile(pack, path, kMessageFileFlags, nullptr, 0);
        }
        return nullptr;
    }
    OwnedFileHandle handle(FileHandle::Create());
    if (handle) {
        handle->OpenSync(path.c_str(), kMessageFileFlags, nullptr, 0);
    }
    return handle;
}

void ReleaseHandle(OwnedFileHandle& handle) {
    if (handle) {
        FileLoader::GetInstance().Release(handle.get());
        handle.reset();
    }
}

} // namespace

const char* LanguageFileSuffix(int32_t language) {
    return TableText(kFileSuffixes, language);
}

const char* LanguageSuffix(int32_t language) {
    return TableText(kSuffixes, language);
}

const char* LanguageCode(int32_t language) {
    return TableText(kCodes, language);
}

const char* LanguageUiName(int32_t language) {
    return TableText(kUiNames, language);
}

Language LanguageFromUiName(std::string_view uiName) {
    for (int32_t language = 0; language < kLanguageCount; ++language) {
        if (uiName == kUiNames[language]) {
            return static_cast<Language>(language);
        }
    }
    return Language::English;
}

MessageTable::MessageTable() = default;

// The pending handle (if any) is deleted with the table, which closes its request.
MessageTable::~MessageTable() = default;

MessageTable& MessageTable::GetInstance() {
    static MessageTable table;
    return table;
}

const char* MessageTable::FileName(int32_t file) {
    return ValidFile(file) ? kFileNames[file] : nullptr;
}

std::string MessageTable::BuildPath(std::string_view name, int32_t language) {
    std::string path(name);
    path += LanguageFileSuffix(language);
    path += ".msg";
    return path;
}

std::string MessageTable::FileBasePath(int32_t file) {
    if (!ValidFile(file)) {
        return {};
    }
    return std::string(kMessageFolder) + kFileNames[file];
}

bool MessageTable::ReadFileSync(int32_t file, int32_t fileLanguage) {
    const std::string path = BuildPath(FileBasePath(file), fileLanguage);
    OwnedFileHandle handle = OpenSyncForLanguage(path, fileLanguage);
    std::optional<MessageFile> view = ReadMessageFile(handle.get());
    SetFile(file, view ? &*view : nullptr);
    ReleaseHandle(handle);
    return view.has_value();
}

void MessageTable::LoadAll(int32_t newLanguage) {
    language = newLanguage;
    for (int32_t file = 0; file < kFixedFileCount; ++file) {
        ReadFileSync(file, newLanguage);
    }
    m_loaded = true;
}

void MessageTable::SetFile(int32_t file, const MessageFile* messageFile) {
    if (!ValidFile(file)) {
        return;
    }
    std::vector<std::string>& texts = m_texts[file];
    auto& labels = m_labels[file];
    texts.clear();
    labels.clear();
    if (messageFile == nullptr) {
        return;
    }
    const uint32_t count = messageFile->Count();
    texts.reserve(count);
    for (uint32_t entry = 0; entry < count; ++entry) {
        const char* text = messageFile->Variant(entry, 0);
        texts.emplace_back(text ? text : "");
        labels.insert_or_assign(std::string(messageFile->Label(entry)), static_cast<int32_t>(entry));
    }
}

const std::string& MessageTable::GetText(int32_t entry, int32_t file) {
    if (!m_loaded) {
        LoadAll(static_cast<int32_t>(Language::Japanese));
    }
    if (!ValidFile(file) || m_texts[file].empty()) {
        return m_emptySlotText;
    }
    const std::vector<std::string>& texts = m_texts[file];
    if (static_cast<uint32_t>(entry) >= texts.size()) {
        return m_outOfRangeText;
    }
    return texts[static_cast<uint32_t>(entry)];
}

const std::string& MessageTable::GetTextByLabel(const std::string& label, int32_t file) {
    if (!ValidFile(file)) {
        return label;
    }
    const auto found = m_labels[file].find(label);
    if (found == m_labels[file].end()) {
        return label;
    }
    return GetText(found->second, file);
}

std::string MessageTable::GetTextByLabel(std::string&& label, int32_t file) {
    const std::string& text = GetTextByLabel(static_cast<const std::string&>(label), file);
    return &text == &label ? std::move(label) : text;
}

void MessageTable::LoadExtra(int32_t file) {
    if (file < kFirstExtraFile || file >= kFileCount) {
        return;
    }
    ReadFileSync(file, language);
}

void MessageTable::UnloadExtra(int32_t file) {
    if (!ValidFile(file)) {
        return;
    }
    std::vector<std::string>().swap(m_texts[file]);
    m_labels[file].clear();
}

void MessageTable::Reload(int32_t newLanguage) {
    m_loaded = false;
    language = newLanguage;
    for (int32_t file = kFirstExtraFile; file < kFileCount; ++file) {
        UnloadExtra(file);
    }
    ReleaseHandle(m_pendingHandle);
    m_pendingIndex = 0;
    RequestPending();
}

void MessageTable::RequestPending() {
    // A file for which no request can be made is skipped like a failed one.
    while (m_pendingIndex < kFixedFileCount) {
        m_pendingHandle = OpenMessageFile(FileBasePath(m_pendingIndex), language);
        if (m_pendingHandle) {
            return;
        }
        LogPrint(kLogChannel, "message file %d: no request could be made; its texts stay empty", m_pendingIndex);
        SetFile(m_pendingIndex, nullptr);
        ++m_pendingIndex;
    }
    m_loaded = true;
}

bool MessageTable::LoadNext() {
    if (m_loaded || !m_pendingHandle) {
        return true;
    }
    const int32_t state = m_pendingHandle->GetState();
    if (state == static_cast<int32_t>(FileState::Loaded)) {
        std::optional<MessageFile> view = ReadMessageFile(m_pendingHandle.get());
        SetFile(m_pendingIndex, view ? &*view : nullptr);
    } else if (state == static_cast<int32_t>(FileState::Failed)) {
        const char* path = m_pendingHandle->GetPath();
        LogPrint(kLogChannel, "message file %s failed to load (error %d); its texts stay empty",
                   path ? path : FileBasePath(m_pendingIndex).c_str(), m_pendingHandle->GetError());
        SetFile(m_pendingIndex, nullptr);
    } else {
        return false;
    }
    ReleaseHandle(m_pendingHandle);
    ++m_pendingIndex;
    RequestPending();
    return m_loaded;
}

size_t MessageTable::TextCount(int32_t file) const {
    return ValidFile(file) ? m_texts[file].size() : 0;
}

OwnedFileHandle OpenMessageFile(std::string_view name, int32_t language) {
    const std::string path = MessageTable::BuildPath(name, language);
    const int32_t pack = AddOnManager::LanguagePackIdFor(language);
    if (pack != kNoAddOn) {
        if (AddOnManager* addOns = AddOnManager::GetInstance()) {
            return OwnedFileHandle(addOns->RequestFile(pack, path, kMessageFileFlags, nullptr, 0).release());
        }
        return nullptr;
    }
    return OwnedFileHandle(FileLoader::GetInstance().Request(path.c_str(), kMessageFileFlags, nullptr, 0, 0));
}

std::optional<MessageFile> ReadMessageFile(FileHandle* handle) {
    if (handle == nullptr || handle->GetState() != static_cast<int32_t>(FileState::Loaded)) {
        return std::nullopt;
    }
    const int64_t size = handle->GetSize();
    std::string error;
    std::optional<MessageFile> view =
        MessageFile::Open(handle->GetData(), size < 0 ? 0 : static_cast<uint64_t>(size), &error);
    if (!view) {
        const char* path = handle->GetPath();
        LogPrint(kLogChannel, "message file %s rejected: %s", path ? path : "(unknown)", error.c_str());
    }
    return view;
}

const std::string& GetText(int32_t entry, int32_t file) {
    return MessageTable::GetInstance().GetText(entry, file);
}

const std::string& GetTextByLabel(const std::string& label, int32_t file) {
    return MessageTable::GetInstance().GetTextByLabel(label, file);
}

std::string GetTextByLabel(std::string&& label, int32_t file) {
    return MessageTable::GetInstance().GetTextByLabel(std::move(label), file);
}

std::string GetTutorialTextByLabel(const std::string& label) {
    const std::string& text = GetTextByLabel(label, static_cast<int32_t>(MessageFileId::TutorialSteam));
    if (text == label) {
        return GetTextByLabel(label, static_cast<int32_t>(MessageFileId::Tutorial));
    }
    return text;
}

const std::string& GetMissionText(int32_t entry) {
    return GetText(entry, static_cast<int32_t>(MessageFileId::Mission));
}

const std::string& GetMenuText(int32_t entry) {
    return GetText(entry, static_cast<int32_t>(MessageFileId::Menu));
}

const std::string& GetCreationMissionText(int32_t entry) {
    return GetText(entry, static_cast<int32_t>(MessageFileId::CreationMission));
}

const std::string& GetCommonText(int32_t entry) {
    return GetText(entry, static_cast<int32_t>(MessageFileId::Common));
}

std::string GetOnlineTextByLabel(const std::string& label) {
    return GetTextByLabel(label, static_cast<int32_t>(MessageFileId::Online));
}

const std::string& GetCardMenuText(int32_t entry) {
    const std::string& text = GetText(entry, static_cast<int32_t>(MessageFileId::CardMenuSteam));
    if (text.empty()) {
        return GetText(entry, static_cast<int32_t>(MessageFileId::CardMenu));
    }
    return text;
}

} // namespace Vantor::Velk
