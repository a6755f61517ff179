#include "tools/SampleBattleTables.h"

#include "tools/BattleTableWriter.h"
#include "tools/DemoPackageWriter.h"

#include <fstream>
#include <system_error>

namespace Velk::Tools {

namespace {

// Writes a small placeholder file that nothing reads yet.
bool WriteSampleBattlePlaceholder(const std::filesystem::path& path, const std::string& text, std::string* error) {
    std::error_code code;
    std::filesystem::create_directories(path.parent_path(), code);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out) {
        if (error != nullptr) {
            *error = "cannot write " + path.string();
        }
        return false;
    }
    return true;
}

// Two invented demos for the system demo package.
DemoPackageWriter SampleSystemDemos() {
    DemoPackageWriter writer;
    DemoScript opening{"SAMPLE_OPENING", 90, {}};
    opening.entries.push_back({0, "背景オン０", {}});
    opening.entries.push_back({10, "カメラ画角設定２", {DemoValue::Float(40.0f), DemoValue::Int(30)}});
    opening.entries.push_back({20, "ＳＥ２", {DemoValue::String("self"), DemoValue::Int(1)}});
    writer.AddDemo(opening);
    DemoScript closing{"SAMPLE_CLOSING", 60, {}};
    closing.entries.push_back({0, "背景色指定３", {DemoValue::Byte(0), DemoValue::Byte(0), DemoValue::Byte(0)}});
    closing.entries.push_back({30, "フェードアウト４",
                               {DemoValue::Int(0), DemoValue::Int(0), DemoValue::Int(0), DemoValue::Int(20)}});
    writer.AddDemo(closing);
    return writer;
}

} // namespace

bool WriteSampleBattleTables(const std::filesystem::path& root, std::string* error) {
    BattleTableWriter writer;
    BattleFileRow base;
    base.folder = kSampleBattleBaseFolder;
    base.label = "BASE";
    base.names[0] = kSampleBattleBaseName;
    base.names[3] = kSampleBattleLanguageName;
    writer.AddRow(0, base);
    BattleFileRow demo;
    demo.folder = kSampleBattleBaseFolder;
    demo.label = "SYS_DEMO";
    demo.names[7] = "BBSYS_DEMO.dem";
    writer.AddRow(0, demo);
    BattleFileRow stage;
    stage.folder = "Battle/stage/";
    stage.label = "CMN";
    stage.names[0] = "BGCMN.emb";
    writer.AddRow(1, stage);
    writer.AddEffectId({"BBBASE.eepk", 0, 0, 0, -1});

    const std::filesystem::path resource = root / "resource";
    if (!writer.WriteFiles(resource / "Battle", error)) {
        return false;
    }
    // The packages are opaque placeholders nothing reads yet; the base row's column 3 is loaded from the
    // folder of the current language.
    const std::filesystem::path common = resource / kSampleBattleBaseFolder;
    if (!WriteSampleBattlePlaceholder(common / kSampleBattleBaseName, "sample battle base package\n", error) ||
        !WriteSampleBattlePlaceholder(resource / "Battle/stage/BGCMN.emb", "sample stage package\n", error)) {
        return false;
    }
    for (const char* language : {"ja", "en", "it", "fr", "ge", "es", "ns", "br", "ru"}) {
        if (!WriteSampleBattlePlaceholder(common / language / kSampleBattleLanguageName,
                                          std::string("sample battle texts ") + language + "\n", error)) {
            return false;
        }
    }
    return SampleSystemDemos().WriteFile(common / "BBSYS_DEMO.dem", error);
}

} // namespace Velk::Tools
