#include "tools/SampleSound.h"

#include "tools/CueSheetWriter.h"

#include <cstdio>

namespace Velk::Tools {

namespace {

constexpr uint32_t kSampleBusCount = 8;

// Names of the menu sound effects the menus rely on by cue id.
const char* const kMenuSeNames[] = {"cursor_move", "decide", "refused", "cancel"};

std::string Numbered(const std::string& prefix, int32_t id) {
    char digits[16];
    std::snprintf(digits, sizeof(digits), "%04d", static_cast<int>(id));
    return prefix + "_" + digits;
}

// The invented cues of one sheet: music loops for one to two minutes, effects and voices last
// from a fifth of a second to a few seconds.
CueSheetWriter CuesOf(const SampleSoundSheet& sheet) {
    const std::string stem = sheet.path.substr(sheet.path.find_last_of('/') + 1);
    const bool menuSe = stem == "CueSheet_BBMENUSE";
    CueSheetWriter writer;
    for (int32_t id = 0; id < sheet.cueCount; ++id) {
        CueDefinition cue;
        cue.id = id;
        cue.name = menuSe && id < 4 ? std::string(kMenuSeNames[id]) : Numbered(stem, id);
        cue.loop = sheet.music;
        cue.lengthMs =
            sheet.music ? 60000 + static_cast<uint32_t>(id % 7) * 10000 : 200 + static_cast<uint32_t>(id % 12) * 250;
        writer.Add(std::move(cue));
    }
    return writer;
}

} // namespace

const std::vector<SampleSoundSheet>& SampleSoundSheets() {
    static const std::vector<SampleSoundSheet> sheets = {
        {"resource/sound/CueSheet_BGM", 150, true},
        {"resource/sound/CueSheet_BBSYS_VOICE", 400, false},
        {"resource/sound/CueSheet_BBSYSSND", 400, false},
        {"resource/sound/CueSheet_BBCOIN", 32, false},
        {"resource/sound/CueSheet_BGMmenu", 150, true},
        {"resource/sound/menu/CueSheet_BBMENUSE", 256, false},
        {"resource/sound/menu/CueSheet_BBMENUVOICE_PLUS", 1200, false},
        {"resource/sound/menu/CueSheet_BBSTADIUM", 64, false},
    };
    return sheets;
}

bool WriteSampleSound(const std::filesystem::path& resourceRoot, std::string* error) {
    if (!WriteAcfFile(resourceRoot / kSampleAcfPath, kSampleBusCount, error)) {
        return false;
    }
    for (const SampleSoundSheet& sheet : SampleSoundSheets()) {
        if (!CuesOf(sheet).WriteFiles(resourceRoot / sheet.path, error)) {
            return false;
        }
    }
    return true;
}

} // namespace Velk::Tools
