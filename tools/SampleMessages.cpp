#include "tools/SampleMessages.h"

#include "tools/ArchivePacker.h"
#include "tools/MessageFileWriter.h"

#include "game/resource/MessageTable.h"

#include <array>

namespace Velk::Tools {

namespace {

using Vantor::Velk::kLanguageCount;
using Vantor::Velk::LanguageCode;
using Vantor::Velk::LanguageFileSuffix;
using Vantor::Velk::MessageTable;

constexpr int kCreationMissionFile = 6;
constexpr int kOrdinalSuffixEntry = 381;
constexpr int kEntriesPerFile = 16;
constexpr int kOnlineFile = 16;
// The labelled entry the online save block fills its default record text from.
constexpr const char* kOnlineDefaultTextLabel = "ONLINE_MSG_00043";
// The loading tips' file and the labels the sample tips table names.
constexpr int kLoadingTipsFile = 24;
constexpr const char* kLoadingTipLabels[] = {"tips_title1", "tips_desc1", "tips_title2", "tips_desc2"};

// The menu file's number templates (entries 0 to 3) hold "[NUMBER]" outside Japanese.
constexpr int kMenuFile = 3;
constexpr int kNumberTemplates = 4;
// The card menu file holds the card login prompts told by role, under their labels.
constexpr int kCardMenuFile = 22;
constexpr int kCardLoginMessages[] = {2, 3, 5, 6, 9, 11, 12, 13};

// Invented ordinal suffix of the Japanese ranking texts.
constexpr const char* kJapaneseOrdinalSuffix = "\u4F4D";

std::string Upper(const std::string& text) {
    std::string out = text;
    for (char& c : out) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return out;
}

std::string SampleNumber(int value) {
    std::string digits = std::to_string(value);
    return std::string(digits.size() < 3 ? 3 - digits.size() : 0, '0') + digits;
}

MessageFileWriter SampleFile(int file, int language) {
    MessageFileWriter writer;
    const std::string name = MessageTable::FileName(file);
    const int count = file == kCreationMissionFile ? kOrdinalSuffixEntry + 8 : kEntriesPerFile;
    for (int entry = 0; entry < count; ++entry) {
        const std::string label = Upper(name) + "_" + SampleNumber(entry);
        if (file == kCreationMissionFile && entry == kOrdinalSuffixEntry) {
            writer.Add(label, language == 0 ? kJapaneseOrdinalSuffix : "");
            continue;
        }
        if (file == kMenuFile && entry < kNumberTemplates && language != 0) {
            writer.Add(label, std::string("[") + LanguageCode(language) + "] " + name + " " + std::to_string(entry) +
                                  " [NUMBER]");
            continue;
        }
        writer.Add(label, std::string("[") + LanguageCode(language) + "] " + name + " " + std::to_string(entry));
    }
    if (file == kCardMenuFile) {
        for (int message : kCardLoginMessages) {
            const std::string label = "CARD_LOGIN_MSG_" + std::to_string(message);
            writer.Add(label, std::string("[") + LanguageCode(language) + "] card login message " +
                                  std::to_string(message));
        }
    }
    if (file == kLoadingTipsFile) {
        for (const char* label : kLoadingTipLabels) {
            writer.Add(label, std::string("[") + LanguageCode(language) + "] " + label);
        }
    }
    if (file == kOnlineFile) {
        writer.Add(kOnlineDefaultTextLabel, std::string("[") + LanguageCode(language) + "] Good luck, have fun!");
    }
    return writer;
}

} // namespace

bool BuildSampleMessages(std::vector<SampleMessageFile>* files, std::string* error) {
    files->clear();
    for (int language = 0; language < kLanguageCount; ++language) {
        for (int file = 0; file < MessageTable::kFileCount; ++file) {
            SampleMessageFile out;
            out.entryPath = std::string("msg_") + MessageTable::FileName(file) + LanguageFileSuffix(language) + ".msg";
            if (!SampleFile(file, language).Build(&out.image, error)) {
                return false;
            }
            files->push_back(std::move(out));
        }
    }
    return true;
}

bool WriteSampleMessages(const std::filesystem::path& root, std::string* error) {
    std::vector<SampleMessageFile> files;
    if (!BuildSampleMessages(&files, error)) {
        return false;
    }
    ArchivePacker packer;
    for (SampleMessageFile& file : files) {
        packer.Add(std::move(file.entryPath), std::move(file.image));
    }
    std::error_code ec;
    std::filesystem::create_directories(root, ec);
    if (ec) {
        if (error) {
            *error = "cannot create " + root.string() + ": " + ec.message();
        }
        return false;
    }
    return packer.WriteFile(root / kMessageArchiveName, error);
}

} // namespace Velk::Tools
