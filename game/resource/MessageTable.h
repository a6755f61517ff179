#pragma once
// The message table: the texts of the 39 message files of the current text language, reachable by
// (file, entry) and by (file, label), and the current text language of the whole program. One
// process-wide instance (MessageTable::GetInstance); further instances can be made for tests.
// Main thread only.

#include "game/resource/MessageFile.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Vantor::Velk {

class FileHandle;

// The text languages; the value indexes every language table of the program.
enum class Language : int32_t {
    Japanese = 0,
    English = 1,
    Italian = 2,
    French = 3,
    German = 4,
    Spanish = 5,
    LatinAmericanSpanish = 6,
    BrazilianPortuguese = 7,
    Russian = 8,
};
constexpr int32_t kLanguageCount = 9;

// Per-language tables of nine strings, indexed by Language ("_eng", "_en", "en" for English).
// Callers pass a valid Language; an index outside 0..8 gives the empty string.
const char* LanguageFileSuffix(int32_t language);
const char* LanguageSuffix(int32_t language);
const char* LanguageCode(int32_t language);
// The platform's name of a UI language ("japanese", "english", ..., "latam", "brazilian",
// "russian"); the empty string outside 0..8.
const char* LanguageUiName(int32_t language);
// The Language of a platform UI language name; any name not in the table gives English.
Language LanguageFromUiName(std::string_view uiName);

// Numbers of the message files (slot indexes of the table).
enum class MessageFileId : int32_t {
    Tutorial = 0,
    Mission = 1,
    Battle = 2,
    Menu = 3,
    Onegai = 4,
    CreationCommon = 5,
    CreationMission = 6,
    CreationCard = 7,
    CreationCardTutorial = 8,
    CreationSeal = 9,
    CreationSealUnitText = 10,
    Story = 11,
    Common = 12,
    Item = 13,
    Chara = 14,
    Gasha = 15,
    Online = 16,
    Ability = 17,
    AbilityText = 18,
    Unit = 19,
    UnitText = 20,
    Shop = 21,
    CardMenu = 22,
    StoryTalk = 23,
    Tips = 24,
    Tournament = 25,
    Accessory = 26,
    Phase05 = 27,
    Connect = 28,
    Patch0 = 29,
    Steam = 30,
    TutorialSteam = 31,
    CardMenuSteam = 32,
    Arcade = 33,
    Title = 34,
    HeroLaboMission = 35,
    Titre = 36,
    StoryEvent = 37,
    StaffRoll = 38,
};

// The flags word of every message file read or request. Files of a language come from that
// language's pack when the add-on manager lists one, else from the archives.
constexpr uint32_t kMessageFileFlags = 0x4000;

// A file handle the caller owns (deleting it closes its request).
using OwnedFileHandle = std::unique_ptr<FileHandle>;

class MessageTable {
public:
    static constexpr int32_t kFileCount = 39;
    static constexpr int32_t kFixedFileCount = 33; // files 0..32 load together
    static constexpr int32_t kFirstExtraFile = 33; // files 33..38 load on demand

    MessageTable();
    ~MessageTable();
    MessageTable(const MessageTable&) = delete;
    MessageTable& operator=(const MessageTable&) = delete;

    // The process-wide table.
    static MessageTable& GetInstance();

    // Name of message file f ("menu" for 3); null outside 0..38.
    static const char* FileName(int32_t file);
    // name + LanguageFileSuffix[language] + ".msg". language must be a Language.
    static std::string BuildPath(std::string_view name, int32_t language);
    // "resource/message/msg_" + FileName(file), the name BuildPath takes; empty outside 0..38.
    static std::string FileBasePath(int32_t file);

    // Sets the language, reads files 0..32 synchronously in order and stores each (a file that
    // cannot be read or is malformed leaves its slot empty), then sets the loaded flag.
    void LoadAll(int32_t language);
    // Empties slot f, then fills it from the file when one is given: per entry, the text of
    // variant 0 (an entry without variants gets the empty text) and the label mapped to the entry
    // number (a repeated label maps to its later entry). The texts are copied. f outside 0..38
    // does nothing.
    void SetFile(int32_t file, const MessageFile* messageFile);

    // Text of an entry. Runs LoadAll(Japanese) first when the loaded flag is clear. The empty
    // string when the slot is empty or the entry (compared unsigned) is not below the number of
    // texts. The reference is owned by the table and stays valid until the slot is reloaded.
    const std::string& GetText(int32_t entry, int32_t file);
    const std::string& TextAt(int32_t entry, int32_t file) { return GetText(entry, file); }

    // Text of the entry that the label names in file f (as GetText gives it); the label itself
    // when the file has no such label. Looking the label up does not trigger the first load.
    // When the label is returned, the reference is the argument's: valid as long as it is.
    const std::string& GetTextByLabel(const std::string& label, int32_t file);
    // For a temporary label: the same result, as a copy.
    std::string GetTextByLabel(std::string&& label, int32_t file);

    // Reads one on-demand file (33..38) synchronously in the current language; other numbers do
    // nothing.
    void LoadExtra(int32_t file);
    // Empties slot f and frees its memory.
    void UnloadExtra(int32_t file);

    // Starts a language change: clears the loaded flag, sets the language, empties slots 33..38
    // and requests file 0. Call LoadNext every frame until it returns true.
    void Reload(int32_t language);
    // Advances the incremental load: true when nothing is pending or the fixed files are all in;
    // false while a request is running. A request that fails leaves its slot empty and the load
    // goes on with the next file.
    bool LoadNext();

    bool IsLoaded() const { return m_loaded; }
    // Number of texts in slot f (0 outside 0..38).
    size_t TextCount(int32_t file) const;
    // The file index of the incremental loader; -1 when none has been started.
    int32_t PendingIndex() const { return m_pendingIndex; }

    // The current text language of the program (a Language); 0 at start.
    int32_t language = 0;

private:
    bool ReadFileSync(int32_t file, int32_t language);
    void RequestPending();

    std::array<std::vector<std::string>, kFileCount> m_texts;
    std::array<std::map<std::string, int32_t, std::less<>>, kFileCount> m_labels;
    bool m_loaded = false;
    int32_t m_pendingIndex = -1;
    OwnedFileHandle m_pendingHandle;
    const std::string m_emptySlotText;
    const std::string m_outOfRangeText;
};

// Starts an asynchronous request for message file "name" (the name BuildPath takes) in a
// language: in the language's pack when the add-on manager lists one, else through the
// file-request service. The handle belongs to the caller; null when none could be made.
OwnedFileHandle OpenMessageFile(std::string_view name, int32_t language);
// A view of the handle's bytes when its request has loaded (state 6) and they form a valid
// message file; nothing otherwise. The view is valid while the handle keeps its data.
std::optional<MessageFile> ReadMessageFile(FileHandle* handle);

// Lookups on the process-wide table.
const std::string& GetText(int32_t entry, int32_t file);
const std::string& GetTextByLabel(const std::string& label, int32_t file);
std::string GetTextByLabel(std::string&& label, int32_t file);
// The label's text in "tutorial_steam"; when that is the label itself, its text in "tutorial".
std::string GetTutorialTextByLabel(const std::string& label);
const std::string& GetMissionText(int32_t entry);
const std::string& GetMenuText(int32_t entry);
const std::string& GetCreationMissionText(int32_t entry);
const std::string& GetCommonText(int32_t entry);
std::string GetOnlineTextByLabel(const std::string& label);
// The entry's text in "cardmenu_steam"; when empty, its text in "cardmenu".
const std::string& GetCardMenuText(int32_t entry);

} // namespace Vantor::Velk
