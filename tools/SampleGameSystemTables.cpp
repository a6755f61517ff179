#include "tools/SampleGameSystemTables.h"

#include "game/menu/stadium/LevelUpReward.h"
#include "game/menu/stadium/StampMasterTable.h"
#include "tools/ShaderPackWriter.h"

#include <vector>

namespace Velk::Tools {

namespace {

bool WriteText(const std::filesystem::path& path, const std::string& text, std::string* error) {
    return WriteBinaryFile(path, std::vector<uint8_t>(text.begin(), text.end()), error);
}

} // namespace

std::string SampleStampMasterTableXml() {
    // Four invented stamps: one always offered, one unlocked by its bit, one by a level condition and one
    // that is never granted.
    return "<StampMasterTable>\n"
           "  <Row id=\"1\" category=\"7\" number=\"0\" unlock_type=\"0\"/>\n"
           "  <Row id=\"2\" category=\"1\" number=\"1\" unlock_type=\"1\"/>\n"
           "  <Row id=\"3\" category=\"3\" number=\"2\" unlock_type=\"2\"/>\n"
           "  <Row id=\"4\" category=\"4\" number=\"3\" unlock_type=\"-1\"/>\n"
           "</StampMasterTable>\n";
}

std::string SampleStampRewardTableXml() {
    return "<StampRewardTable>\n"
           "  <Row id=\"1\" kind=\"0\" value=\"3\" mode=\"-1\" category=\"2\" threshold=\"5\" type=\"0\" "
           "offset=\"0\"/>\n"
           "  <Row id=\"2\" kind=\"0\" value=\"2\" mode=\"-1\" category=\"0\" threshold=\"100\" type=\"0\" "
           "offset=\"0\"/>\n"
           "</StampRewardTable>\n";
}

std::string SampleLevelUpRewardTableXml() {
    return "<LevelUpRewardTable>\n"
           "  <Row id=\"1\" kind=\"0\" value=\"2\" mode=\"-1\" category=\"0\" threshold=\"10\" type=\"0\" "
           "offset=\"0\"/>\n"
           "  <Row id=\"2\" kind=\"3\" value=\"5\" mode=\"1\" category=\"0\" threshold=\"5\" type=\"2\" "
           "offset=\"0\"/>\n"
           "</LevelUpRewardTable>\n";
}

bool WriteSampleGameSystemTables(const std::filesystem::path& root, std::string* error) {
    using Vantor::Velk::LevelUpReward;
    using Vantor::Velk::StampMasterTable;
    return WriteText(root / StampMasterTable::kStampTablePath, SampleStampMasterTableXml(), error) &&
           WriteText(root / StampMasterTable::kRewardTablePath, SampleStampRewardTableXml(), error) &&
           WriteText(root / LevelUpReward::kRuleTablePath, SampleLevelUpRewardTableXml(), error);
}

} // namespace Velk::Tools
