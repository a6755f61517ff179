#include "engine/core/ProfileIni.h"

#include "engine/core/Profile.h"
#include "engine/core/SystemHelpers.h"
#include "platform/os/Folders.h"
#include "platform/os/PrivateProfile.h"
#include "platform/os/Text.h"

#include <climits>
#include <string_view>
#include <vector>

namespace Vantor {

namespace {

// Lists are not grown past this size (UTF-16 units); a list still cut then is read as far as it goes.
constexpr uint32_t kListUnitsCeiling = 1u << 28;

// UTF-16 to the ANSI code page with the no-best-fit rule, cut to at most limit bytes at a
// character boundary.
std::string WideToAnsiLimited(std::u16string_view text, size_t limit) {
    if (text.empty() || text.size() >= static_cast<size_t>(INT_MAX)) {
        return std::string();
    }
    const int sourceLength = static_cast<int>(text.size());
    const int needed = Platform::Os::WideCharToMultiByte(Platform::Os::kCodePageAnsi, Platform::Os::kNoBestFitChars,
                                                         text.data(), sourceLength, nullptr, 0, nullptr, nullptr);
    if (needed <= 0) {
        return std::string();
    }
    std::string result(static_cast<size_t>(needed), '\0');
    const int written =
        Platform::Os::WideCharToMultiByte(Platform::Os::kCodePageAnsi, Platform::Os::kNoBestFitChars, text.data(),
                                          sourceLength, result.data(), needed, nullptr, nullptr);
    if (written <= 0) {
        return std::string();
    }
    result.resize(static_cast<size_t>(written));
    if (result.size() > limit) {
        size_t cut = limit;
        // Do not leave half a multi-byte character at the end.
        while (cut > 0 && (static_cast<unsigned char>(result[cut]) & 0xC0) == 0x80) {
            --cut;
        }
        result.resize(cut);
    }
    return result;
}

// Reads a double-null-terminated list of names, doubling the buffer while the platform reports
// it cut (a result of size - 2). Names are returned in file order.
template <typename Query> std::vector<std::u16string> ReadNameList(Query query) {
    uint32_t size = ProfileIni::kInitialListUnits;
    std::vector<char16_t> buffer;
    uint32_t length = 0;
    for (;;) {
        buffer.assign(size, u'\0');
        length = query(buffer.data(), size);
        if (length != size - 2 || size >= kListUnitsCeiling) {
            break;
        }
        size *= 2;
    }
    if (length > size) {
        length = size;
    }
    std::vector<std::u16string> names;
    size_t start = 0;
    while (start < length && buffer[start] != u'\0') {
        size_t end = start;
        while (end < length && buffer[end] != u'\0') {
            ++end;
        }
        names.emplace_back(buffer.data() + start, end - start);
        start = end + 1;
    }
    return names;
}

// Creates every folder on the path: the part after the last separator is the file name.
void CreateFoldersOnPath(const std::string& path) {
    const size_t last = path.find_last_of("\\/");
    if (last == std::string::npos || last == 0) {
        return;
    }
    Platform::Os::CreateDirectoryTree(Utf8ToWide(path.substr(0, last)));
}

} // namespace

std::string ProfileIni::MakeFilePath(const char* directory, const char* fileName) {
    std::string path = directory != nullptr ? directory : "";
    if (fileName != nullptr && fileName[0] != '\0') {
        path += fileName;
    } else {
        path += WideToUtf8(SplitPath(Platform::Os::GetModuleFileName()).name);
        path += ".ini";
    }
    return path;
}

int32_t ProfileIni::Read(const char* directory, const char* fileName) {
    Profile* profile = m_profile != nullptr ? *m_profile : nullptr;
    if (profile == nullptr) {
        return 0;
    }
    const std::string path = MakeFilePath(directory, fileName);
    if (path.empty()) {
        return 0;
    }
    const std::u16string file = Utf8ToWide(path);

    const std::vector<std::u16string> sections = ReadNameList([&file](char16_t* buffer, uint32_t size) {
        return Platform::Os::GetPrivateProfileSectionNames(buffer, size, file.c_str());
    });

    // The two steering keys are taken once: a file that sets them changes the profile, not this read.
    const bool allowUnknownKey = profile->Get(kAllowUnknownKey)->GetInteger() != 0;
    const bool forceReadPrivateKey = profile->Get(kForceReadPrivateKey)->GetInteger() != 0;

    std::vector<char16_t> valueBuffer(kValueUnits);
    for (const std::u16string& section : sections) {
        const std::vector<std::u16string> keys = ReadNameList([&](char16_t* buffer, uint32_t size) {
            return Platform::Os::GetPrivateProfileString(section.c_str(), nullptr, u"", buffer, size, file.c_str());
        });
        for (const std::u16string& key : keys) {
            const std::string valuePath = WideToAnsiLimited(section + u"/" + key, kTextLimit);
            if (!allowUnknownKey && !profile->Contains(valuePath.c_str())) {
                continue;
            }
            ProfileString* value = profile->Get(valuePath.c_str());
            if (!forceReadPrivateKey && !value->IsPersistent()) {
                continue;
            }
            uint32_t length = Platform::Os::GetPrivateProfileString(section.c_str(), key.c_str(), u"",
                                                                    valueBuffer.data(), kValueUnits, file.c_str());
            if (length >= kValueUnits) {
                length = kValueUnits - 1;
            }
            const std::string text = WideToAnsiLimited(std::u16string_view(valueBuffer.data(), length), kTextLimit);
            value->SetText(text.c_str());
        }
    }
    return 0;
}

int32_t ProfileIni::Write(const char* directory, const char* fileName) {
    Profile* profile = m_profile != nullptr ? *m_profile : nullptr;
    if (profile == nullptr) {
        return 0;
    }
    const std::string path = MakeFilePath(directory, fileName);
    if (path.empty()) {
        return 0;
    }
    CreateFoldersOnPath(path);

    const std::u16string file = Utf8ToWide(path);
    for (const auto& [valuePath, value] : profile->Entries()) {
        if (!value->IsPersistent()) {
            continue;
        }
        const size_t slash = valuePath.find('/');
        const std::string section = slash == std::string::npos ? valuePath : valuePath.substr(0, slash);
        const std::string key = slash == std::string::npos ? valuePath : valuePath.substr(slash + 1);
        Platform::Os::WritePrivateProfileString(AnsiToWide(section).c_str(), AnsiToWide(key).c_str(),
                                                AnsiToWide(value->GetText()).c_str(), file.c_str());
    }
    return 0;
}

} // namespace Vantor
