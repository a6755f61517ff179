#include "tools/SampleGameSystemTables.h"

#include "game/data/BgmSettings.h"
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

std::string SampleBgmListTableXml() {
    // Invented tracks: two of the game sheet, one of the menu sheet and two of each music add-on.
    return "<BgmSettingBgmListTable>\n"
           "  <Row id=\"1\" order=\"1\" name_msg_category=\"9\" name_text_id=\"BGM_TRACK_001\" bgm_category=\"0\" "
           "bgm_id=\"0\"/>\n"
           "  <Row id=\"2\" order=\"2\" name_msg_category=\"9\" name_text_id=\"BGM_TRACK_002\" bgm_category=\"0\" "
           "bgm_id=\"1\"/>\n"
           "  <Row id=\"3\" order=\"3\" name_msg_category=\"9\" name_text_id=\"BGM_TRACK_003\" bgm_category=\"1\" "
           "bgm_id=\"0\"/>\n"
           "  <Row id=\"4\" order=\"4\" name_msg_category=\"9\" name_text_id=\"BGM_TRACK_004\" bgm_category=\"2\" "
           "bgm_id=\"0\"/>\n"
           "  <Row id=\"5\" order=\"5\" name_msg_category=\"9\" name_text_id=\"BGM_TRACK_005\" bgm_category=\"2\" "
           "bgm_id=\"1\"/>\n"
           "  <Row id=\"6\" order=\"6\" name_msg_category=\"9\" name_text_id=\"BGM_TRACK_006\" bgm_category=\"3\" "
           "bgm_id=\"0\"/>\n"
           "  <Row id=\"7\" order=\"7\" name_msg_category=\"9\" name_text_id=\"BGM_TRACK_007\" bgm_category=\"3\" "
           "bgm_id=\"1\"/>\n"
           "</BgmSettingBgmListTable>\n";
}

bool WriteSampleGameSystemTables(const std::filesystem::path& root, std::string* error) {
    using Vantor::Velk::LevelUpReward;
    using Vantor::Velk::StampMasterTable;
    return WriteText(root / StampMasterTable::kStampTablePath, SampleStampMasterTableXml(), error) &&
           WriteText(root / StampMasterTable::kRewardTablePath, SampleStampRewardTableXml(), error) &&
           WriteText(root / LevelUpReward::kRuleTablePath, SampleLevelUpRewardTableXml(), error) &&
           WriteText(root / Vantor::Velk::BgmSettings::kTablePath, SampleBgmListTableXml(), error);
}

} // namespace Velk::Tools
