#include "tools/SampleData.h"

#include "tools/SampleArchives.h"
#include "tools/SampleBattleTables.h"
#include "tools/SampleCardData.h"
#include "tools/SampleCharaFaces.h"
#include "tools/SampleCharacters.h"
#include "tools/SampleEffects.h"
#include "tools/SampleForms.h"
#include "tools/SampleGameData.h"
#include "tools/SampleGameSystemTables.h"
#include "tools/SampleMasterTables.h"
#include "tools/SampleMessages.h"
#include "tools/SampleSound.h"
#include "tools/SampleSpine.h"
#include "tools/SampleText.h"
#include "tools/SampleWordLists.h"

#include <system_error>

namespace Velk::Tools {

bool SampleData::Write(const std::filesystem::path& root, std::string* error, SampleCards cards) {
    std::error_code ec;
    std::filesystem::create_directories(root / "resource", ec);
    if (ec) {
        if (error) {
            *error = "cannot create " + (root / "resource").string() + ": " + ec.message();
        }
        return false;
    }
    // Loose files first: the archive writer packs what lies below each archive's folder. The
    // message archive is written whole afterwards and replaces the one packed from loose files.
    return WriteSampleSound(root, error) && WriteSampleGameData(root, error) && WriteSampleCardData(root, error, cards == SampleCards::Full) &&
           WriteSampleWordLists(root / "resource", error) && WriteSampleBattleTables(root, error) &&
           WriteSampleSpineData(root, error) && WriteSampleTextData(root, error) &&
           WriteSampleGameSystemTables(root, error) && WriteSampleForms(root, error) &&
           WriteSampleCharacters(root, error) && WriteSampleCharaFaces(root, error) && WriteSampleEffects(root, error) &&
           WriteSampleMasterTables(root, error) && WriteSampleArchives(root, error) && WriteSampleMessages(root, error);
}

} // namespace Velk::Tools
