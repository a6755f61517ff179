#include "tools/SampleBattleTables.h"

#include "tools/BattleTableWriter.h"

#include <fstream>
#include <system_error>

namespace Velk::Tools {

bool WriteSampleBattleTables(const std::filesystem::path& root, std::string* error) {
    BattleTableWriter writer;
    BattleFileRow base;
    base.folder = kSampleBattleBaseFolder;
    base.label = "BASE";
    base.names[0] = kSampleBattleBaseName;
    writer.AddRow(0, base);
    BattleFileRow demo;
    demo.folder = kSampleBattleBaseFolder;
    demo.label = "SYS_DEMO";
    demo.names[2] = "BBSYS_DEMO.dem";
    writer.AddRow(0, demo);
    BattleFileRow stage;
    stage.folder = "Battle/stage/";
    stage.label = "CMN";
    stage.names[0] = "BGCMN.emb";
    writer.AddRow(1, stage);
    writer.AddEffectId({"BBBASE.eepk", 0, 0, 0, -1});

    const std::filesystem::path battle = root / "resource" / "Battle";
    if (!writer.WriteFiles(battle, error)) {
        return false;
    }
    // The base package is loaded at start; its content is an opaque placeholder nothing reads yet.
    const std::filesystem::path basePath = root / "resource" / kSampleBattleBaseFolder / kSampleBattleBaseName;
    std::error_code code;
    std::filesystem::create_directories(basePath.parent_path(), code);
    std::ofstream out(basePath, std::ios::binary | std::ios::trunc);
    out << "sample battle base package\n";
    out.close();
    if (!out) {
        if (error != nullptr) {
            *error = "cannot write " + basePath.string();
        }
        return false;
    }
    return true;
}

} // namespace Velk::Tools
