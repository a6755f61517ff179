#include "tools/SampleWordLists.h"

#include "tools/WordListWriter.h"

#include "platform/os/Folders.h"
#include "platform/os/PrivateProfile.h"
#include "platform/os/Text.h"

#include <vector>

namespace Velk::Tools {

namespace {

constexpr uint32_t kSettingBufferSize = 128;

// A value of the key settings file; empty when missing.
std::string ReadSetting(const std::u16string& file, const char16_t* section, const char16_t* key) {
    std::vector<char16_t> buffer(kSettingBufferSize, u'\0');
    const uint32_t count = Platform::Os::GetPrivateProfileString(section, key, u"", buffer.data(),
                                                                 static_cast<uint32_t>(buffer.size()), file.c_str());
    return Platform::Os::Utf16ToUtf8(std::u16string(buffer.data(), count));
}

// The key settings file beside this program.
std::u16string KeySettingsPath() {
    std::u16string program = Platform::Os::GetModuleFileName();
    const size_t slash = program.find_last_of(u"/\\");
    return (slash == std::u16string::npos ? std::u16string() : program.substr(0, slash + 1)) + u"keys.ini";
}

} // namespace

bool WriteSampleWordLists(const std::filesystem::path& resourceRoot, std::string* error) {
    const std::u16string settings = KeySettingsPath();
    const std::string key = ReadSetting(settings, u"WordList", u"Key");
    const std::string iv = ReadSetting(settings, u"WordList", u"IV");
    if (key.empty() || iv.empty()) {
        if (error != nullptr) {
            *error = "sample word lists: [WordList] Key and IV are missing in " + Platform::Os::Utf16ToUtf8(settings);
        }
        return false;
    }
    return WriteSampleWordLists(resourceRoot, key, iv, error);
}

bool WriteSampleWordLists(const std::filesystem::path& resourceRoot, std::string_view key, std::string_view iv,
                          std::string* error) {
    WordListWriter writer;
    // One line per invented word set: English, French, Italian, German, Spanish, Russian,
    // Brazilian Portuguese, Latin-American Spanish.
    writer.AddLine({"zorblax", "frimouche", "sbrangolo", "knurzel", "trompazo", "blyzgun", "xaropeco", "chamuyazo"});
    writer.AddLine({"gribnok", "pataflon", "zuccotto", "quabbel", "ganforro", "zhmykar", "bagulhao", "pendorcho"});
    writer.AddLine({"snarfwit", "", "", "", "", "", "", ""});
    return writer.WriteFile(resourceRoot / kSampleWordListPath, key, iv, error);
}

} // namespace Velk::Tools
