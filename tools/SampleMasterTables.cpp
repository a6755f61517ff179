#include "tools/SampleMasterTables.h"

#include "tools/ShaderPackWriter.h"
#include "tools/XmlTableWriter.h"

namespace Velk::Tools {

namespace {

using MasterColumns = XmlTableWriter::Columns;

std::string MasterTable(const std::string& root, const std::vector<MasterColumns>& rows) {
    XmlTableWriter writer(root);
    for (const MasterColumns& row : rows) {
        writer.Row(row);
    }
    return writer.Build();
}

std::string SampleHeroTownShop(const std::string& root, int32_t firstItem) {
    std::vector<MasterColumns> rows;
    for (int32_t i = 0; i < 3; ++i) {
        rows.push_back({{"id", std::to_string(i + 1)},
                        {"category", "2"},
                        {"item_id", std::to_string(firstItem + i)},
                        {"price", std::to_string(100 * (i + 1))},
                        {"sale_price", std::to_string(80 * (i + 1))},
                        {"disp_start_condition", "0"},
                        {"disp_start_cond_target", ""}});
    }
    return MasterTable(root, rows);
}

std::string SampleSealTable(const std::string& root, int32_t firstId, const char* prefix, bool characters) {
    std::vector<MasterColumns> rows;
    for (int32_t i = 0; i < 4; ++i) {
        MasterColumns row = {{"id", std::to_string(firstId + i)},
                             {"order_id", std::to_string(i)},
                             {"dlc_index", i == 3 ? "1" : "0"},
                             {"name", std::string(prefix) + std::to_string(i)},
                             {"name_msg_id", std::string(prefix) + "_name" + std::to_string(i)},
                             {"rarity", std::to_string(i % 3)},
                             {"resource_name", std::string(prefix) + "_" + std::to_string(i) + ".dds"},
                             {"center_x", "0.5"},
                             {"center_y", "0.5"}};
        if (characters) {
            row.push_back({"chara_id", "C" + std::to_string(i)});
            row.push_back({"ch_string", "ch" + std::to_string(i)});
            row.push_back({"costume_id", "00"});
            row.push_back({"change_lv", "1"});
            row.push_back({"cos_str", "cos"});
            row.push_back({"main_chara_disable", "0"});
        }
        rows.push_back(row);
    }
    return MasterTable(root, rows);
}

std::string SampleCreationRewards(const std::string& root, const char* fifthColumn) {
    return MasterTable(root, {{{"id", "1"},
                               {"type_id", "1"},
                               {"msg_id", "reward_msg_1"},
                               {"order", "1"},
                               {fifthColumn, "0"},
                               {"condition", "1"},
                               {"reward_label", "creation_1"}},
                              {{"id", "2"},
                               {"type_id", "1"},
                               {"msg_id", "reward_msg_2"},
                               {"order", "2"},
                               {fifthColumn, "1"},
                               {"condition", "5"},
                               {"reward_label", "creation_2"}}});
}

std::string SampleRewardGroups(const std::string& root) {
    return MasterTable(root, {{{"label", "creation_1"}, {"category", "0"}, {"id", "0"}, {"quantity", "500"}},
                              {{"category", "2"}, {"id", "200"}, {"quantity", "1"}},
                              {{"label", "creation_2"}, {"category", "6"}, {"id", "10"}, {"quantity", "1"}}});
}

std::string SampleLottery(const std::string& root) {
    return MasterTable(root,
                       {{{"label", "reward_1"}, {"category", "0"}, {"id", "0"}, {"quantity", "300"}, {"ratio", "50"}},
                        {{"group", "boostitem_A"}, {"ratio", "30"}},
                        {{"group", "creation_N"}, {"ratio", "20"}},
                        {{"label", "reward_2"}, {"group", "reward_1"}, {"ratio", "1"}}});
}

} // namespace

std::vector<std::pair<std::string, std::string>> SampleMasterTables() {
    const std::string common = "resource/mox7/common/data/";
    const std::string creation = "resource/mox7/creation/data/";
    const std::string herotown = "resource/mox7/herotown/data/";
    const std::string online = "resource/mox7/online/data/";
    std::vector<std::pair<std::string, std::string>> files;
    const auto add = [&files](const std::string& path, std::string text) { files.emplace_back(path, std::move(text)); };

    // Items: gasha tickets and boost items of two kinds, weakest first.
    std::vector<MasterColumns> items = {{{"id", "1"},
                                         {"category", "0"},
                                         {"sub_category", "0"},
                                         {"name_text_id", "item_ticket_1"},
                                         {"desc_text_id", "item_ticket_1_desc"},
                                         {"own_max", "99"},
                                         {"limit_change_pexa", "100"},
                                         {"image_id", "1"}}};
    for (int32_t id : {100, 200, 201, 202, 203, 300, 301, 302, 400, 500, 600, 601, 602, 700, 701}) {
        items.push_back({{"id", std::to_string(id)},
                         {"category", "1"},
                         {"sub_category", std::to_string(id / 100)},
                         {"param", "1.5"},
                         {"btl_ability_name", "boost" + std::to_string(id)},
                         {"use_limit", "1"},
                         {"valid_count", "3"},
                         {"own_max", "99"},
                         {"limit_change_pexa", "50"},
                         {"name_text_id", "item_" + std::to_string(id)},
                         {"desc_text_id", "item_" + std::to_string(id) + "_desc"},
                         {"image_id", std::to_string(id)}});
    }
    add(common + "ItemDataTable.xml", MasterTable("ItemDataTable", items));
    add(common + "LotteryGroupInfoTable.xml",
        MasterTable("LotteryGroupInfoTable", {{{"group", "reward_1"}, {"text_id", "lottery_reward_1"}},
                                              {{"group", "reward_2"}, {"text_id", "lottery_reward_2"}}}));
    for (const char* name : {"LotteryTableMinigame", "LotteryTableStory", "LotteryTableArcade", "LotteryTableGasha"}) {
        add(common + name + ".xml", SampleLottery(name));
    }
    add(creation + "LotteryTableMissionPlay.xml", SampleLottery("LotteryTableMissionPlay"));

    add(common + "LoadingTipsDataTable.xml",
        MasterTable(
            "LoadingTipsDataTable",
            {{{"id", "1"}, {"view_type", "0"}, {"title_msg_id", "tips_title1"}, {"desc_msg_id", "tips_desc1"}},
             {{"id", "2"}, {"view_type", "1"}, {"title_msg_id", "tips_title2"}, {"desc_msg_id", "tips_desc2"}}}));
    add(common + "NPCTipsDataTable.xml", MasterTable("NPCTipsDataTable", {{{"id", "1"},
                                                                           {"category", "0"},
                                                                           {"title_msg_id", "tips_subtitle1"},
                                                                           {"talk_tbl_label", "tips_1"},
                                                                           {"enable_cleared", "0"}},
                                                                          {{"id", "2"},
                                                                           {"category", "1"},
                                                                           {"title_msg_id", "tips_subtitle2"},
                                                                           {"talk_tbl_label", "tips_2"},
                                                                           {"enable_cleared", "1"}}}));
    for (const char* name : {"TalkTableTips", "TalkTableStory"}) {
        add(common + name + ".xml", MasterTable(name, {{{"label", "tips_1"},
                                                        {"talk_chara", "npc1"},
                                                        {"talk_chara_name", "npc_name1"},
                                                        {"message_id", "talk_1_1"}},
                                                       {{"talk_chara", "player"}, {"message_id", "talk_1_2"}},
                                                       {{"label", "tips_2"},
                                                        {"talk_chara", "npc2"},
                                                        {"talk_chara_name", "npc_name2"},
                                                        {"message_id", "talk_2_1"}}}));
    }
    for (const char* name : {"RewardTableCreation", "RewardTableOnline", "RewardTableHerolaboMission",
                             "RewardTableStory", "RewardTableArcade"}) {
        add(common + name + ".xml", SampleRewardGroups(name));
    }

    add(creation + "EditSealCharacterTable.xml", SampleSealTable("EditSealCharacterTable", 10001, "chara", true));
    add(creation + "EditSealBackgroundTable.xml", SampleSealTable("EditSealBackgroundTable", 15001, "bg", false));
    add(creation + "EditSealFrameTable.xml", SampleSealTable("EditSealFrameTable", 16001, "frame", false));
    add(creation + "EditSealEffectTable.xml", SampleSealTable("EditSealEffectTable", 17001, "effect", false));
    add(creation + "EditSealFilterTable.xml", SampleSealTable("EditSealFilterTable", 18000, "filter", false));
    add(creation + "BlankCardPatternTable.xml",
        MasterTable("BlankCardPatternTable",
                    {{{"id", "1"}, {"is_random", "1"}, {"lot_battle_type", "4"}, {"lot_rarity_pattern", "pattern_all"}},
                     {{"id", "10"},
                      {"is_random", "0"},
                      {"battle_type", "0"},
                      {"rarity", "C"},
                      {"param", "1000"},
                      {"enable_ability2", "0"},
                      {"ci_default", "30"}},
                     {{"id", "11"},
                      {"is_random", "0"},
                      {"battle_type", "1"},
                      {"rarity", "R"},
                      {"param", "1500"},
                      {"enable_ability2", "0"},
                      {"ci_default", "40"}},
                     {{"id", "12"},
                      {"is_random", "0"},
                      {"battle_type", "2"},
                      {"rarity", "UR"},
                      {"param", "3000"},
                      {"enable_ability2", "1"},
                      {"ci_default", "60"}}}));
    add(creation + "BlankCardRarityLotTable.xml",
        MasterTable("BlankCardRarityLotTable", {{{"pattern_name", "pattern_all"},
                                                 {"rarity", "C"},
                                                 {"rate", "60"},
                                                 {"param_min", "1000"},
                                                 {"param_max", "1500"},
                                                 {"ci_default_min", "20"},
                                                 {"ci_default_max", "40"},
                                                 {"ability2_lot_rate", "0"}},
                                                {{"rarity", "R"},
                                                 {"rate", "30"},
                                                 {"param_min", "1500"},
                                                 {"param_max", "2000"},
                                                 {"ci_default_min", "30"},
                                                 {"ci_default_max", "50"},
                                                 {"ability2_lot_rate", "1000"}},
                                                {{"rarity", "UR"},
                                                 {"rate", "10"},
                                                 {"param_min", "2500"},
                                                 {"param_max", "3000"},
                                                 {"ci_default_min", "50"},
                                                 {"ci_default_max", "70"},
                                                 {"ability2_lot_rate", "5000"}}}));
    add(creation + "CardEditRewardTable.xml", SampleCreationRewards("CardEditRewardTable", "rarity"));
    add(creation + "MissionEditRewardTable.xml", SampleCreationRewards("MissionEditRewardTable", "difficulty"));
    add(creation + "MissionPlayRewardTable.xml", SampleCreationRewards("MissionPlayRewardTable", "difficulty"));
    add(creation + "EditMissionCITable.xml", MasterTable("EditMissionCITable", {{{"id", "1"},
                                                                                 {"type_id", "0"},
                                                                                 {"level", "1"},
                                                                                 {"attack_min", "10"},
                                                                                 {"attack_max", "30"},
                                                                                 {"attack_perfect", "25"},
                                                                                 {"deffence_min", "5"},
                                                                                 {"deffence_max", "20"},
                                                                                 {"deffence_perfect", "15"}}}));
    add(creation + "EditMissionStageTable.xml",
        MasterTable(
            "EditMissionStageTable",
            {{{"id", "1"}, {"order", "1"}, {"name_msg_id", "stage_1"}, {"stage_id", "1"}, {"stage_set_id", "0"}},
             {{"id", "2"}, {"order", "2"}, {"name_msg_id", "stage_2"}, {"stage_id", "2"}, {"stage_set_id", "0"}}}));
    add(creation + "EditMissionBgmTable.xml", MasterTable("EditMissionBgmTable", {{{"id", "1"},
                                                                                   {"order", "1"},
                                                                                   {"category_id", "0"},
                                                                                   {"name_msg_category", "0"},
                                                                                   {"name_msg_id", "bgm_1"},
                                                                                   {"bgm_id", "1"},
                                                                                   {"bgm_set_id", "0"},
                                                                                   {"save_bit", "-1"}}}));
    add(creation + "EditMissionUnlockTable.xml",
        MasterTable("EditMissionUnlockTable",
                    {{{"id", "1"}, {"type_id", "1"}, {"msg_id", "unlock_1"}, {"condition", "3"}, {"param", "1"}}}));
    add(creation + "EditMissionPlayLotteryTable.xml",
        MasterTable("EditMissionPlayLotteryTable",
                    {{{"difficulty", "0"}, {"lottery_table", "reward_1"}, {"lottery_num", "1"}},
                     {{"difficulty", "1"}, {"lottery_table", "reward_2"}, {"lottery_num", "2"}}}));
    add(creation + "EditMissionPlayOfficialRewardTable.xml",
        MasterTable("EditMissionPlayOfficialRewardTable",
                    {{{"id", "1"}, {"reward_table1", "creation_1"}, {"reward_table2", "creation_2"}}}));
    add("resource/mox7/herolabo/data/MinigameCILotTable.xml",
        MasterTable("MinigameCILotTable", {{{"id", "1"},
                                            {"difficulty", "0"},
                                            {"reward_rarity", "1"},
                                            {"rate_win1", "0.5"},
                                            {"rate_win2", "0.3"},
                                            {"rate_win3", "0.2"},
                                            {"add_rate_perfect1", "0.1"},
                                            {"add_rate_perfect2", "0.05"},
                                            {"add_rate_perfect3", "0.02"}}}));

    add(herotown + "HeroTownNPCTable.xml", MasterTable("HeroTownNPCTable", {{{"id", "1"},
                                                                             {"map_type", "0"},
                                                                             {"model_dir", "1"},
                                                                             {"npc_model_name", "npc01"},
                                                                             {"npc_model_costume", "0"},
                                                                             {"npc_name_text_id", "npc_name1"},
                                                                             {"pos_node", "npc_pos_01"},
                                                                             {"walk_route_id", "1"},
                                                                             {"appear_prio", "0"},
                                                                             {"appear_start_condition", "0"},
                                                                             {"appear_start_cond_target", "20,21"},
                                                                             {"appear_end_condition", "0"},
                                                                             {"event_type", "1"},
                                                                             {"event_type_single", "0"},
                                                                             {"event_single_talk_tbl", "tips_1"},
                                                                             {"talk_tbl_1", "tips_1"},
                                                                             {"talk_tbl_2", "tips_2"}}}));
    add(herotown + "HeroTownWalkingRouteTable.xml", MasterTable("HeroTownWalkingRouteTable", {{{"id", "1"},
                                                                                               {"pos1_node", "route_a"},
                                                                                               {"pos1_frame", "60"},
                                                                                               {"pos2_node", "route_b"},
                                                                                               {"pos2_frame", "90"}}}));
    add(herotown + "HeroTownShopListTable.xml",
        MasterTable(
            "HeroTownShopListTable",
            {{{"id", "1"}, {"product_file_name", "HeroTownItemShopTable"}, {"sale_tbl_name", "item_sale"}},
             {{"id", "2"}, {"product_file_name", "HeroTownCreationShopTable"}, {"sale_tbl_name", "creation_sale"}},
             {{"id", "3"}, {"product_file_name", "HeroTownAccessoryShopTable"}, {"sale_tbl_name", "acc_sale"}}}));
    add(herotown + "HeroTownItemShopTable.xml", SampleHeroTownShop("HeroTownItemShopTable", 200));
    add(herotown + "HeroTownCreationShopTable.xml", SampleHeroTownShop("HeroTownCreationShopTable", 300));
    add(herotown + "HeroTownAccessoryShopTable.xml", SampleHeroTownShop("HeroTownAccessoryShopTable", 400));
    add(herotown + "HeroTownShopSaleData.xml",
        MasterTable(
            "HeroTownShopSaleData",
            {{{"label", "item_sale"},
              {"lot_category", "2"},
              {"category_rate", "100"},
              {"rarity_1_rate", "50"},
              {"rarity_2_rate", "30"},
              {"rarity_3_rate", "20"}},
             {{"label", "creation_sale"},
              {"lot_category", "3"},
              {"category_rate", "60"},
              {"rarity_1_rate", "70"},
              {"rarity_2_rate", "30"}},
             {{"lot_category", "6"}, {"category_rate", "40"}, {"rarity_1_rate", "100"}},
             {{"label", "acc_sale"}, {"lot_category", "1"}, {"category_rate", "100"}, {"rarity_1_rate", "100"}}}));
    add(herotown + "HeroTownItemShopBtlAppData.xml",
        MasterTable("HeroTownItemShopBtlAppData",
                    {{{"id", "1"}, {"btl_app_id", "1"}, {"bonus_1", "10"}, {"bonus_2", "20"}, {"bonus_3", "30"}}}));

    add(online + "OnlineBattleRankTable.xml",
        MasterTable("OnlineBattleRankTable", {{{"id", "1"}, {"battle_rank", "1"}, {"battle_exp", "0"}},
                                              {{"id", "2"}, {"battle_rank", "2"}, {"battle_exp", "100"}},
                                              {{"id", "3"}, {"battle_rank", "3"}, {"battle_exp", "250"}}}));
    add(online + "OnlineHeroGradeTable.xml",
        MasterTable("OnlineHeroGradeTable",
                    {{{"id", "1"}, {"hero_grade", "1"}, {"hero_power", "0"}, {"reward_label", "creation_1"}},
                     {{"id", "2"}, {"hero_grade", "2"}, {"hero_power", "500"}, {"reward_label", "creation_2"}}}));
    add(online + "OnlinePointTable.xml",
        MasterTable("OnlinePointTable",
                    {{{"id", "1"}, {"type_id", "1"}, {"point_id", "1"}, {"win", "30"}, {"lose", "10"}},
                     {{"id", "2"}, {"type_id", "2"}, {"point_id", "1"}, {"win", "20"}, {"lose", "5"}},
                     {{"id", "3"}, {"type_id", "2"}, {"point_id", "2"}, {"win", "15"}, {"lose", "3"}},
                     {{"id", "4"}, {"type_id", "3"}, {"point_id", "1"}, {"win", "25"}, {"lose", "8"}}}));
    add(online + "OnlineLimitedCardListTable.xml",
        MasterTable("OnlineLimitedCardListTable", {{{"label", "limited_1"}, {"card_id", "1"}},
                                                   {{"card_id", "2"}},
                                                   {{"label", "limited_2"}, {"card_id", "3"}}}));
    return files;
}

bool WriteSampleMasterTables(const std::filesystem::path& root, std::string* error) {
    for (const auto& [path, text] : SampleMasterTables()) {
        if (!WriteBinaryFile(root / path, std::vector<uint8_t>(text.begin(), text.end()), error)) {
            return false;
        }
    }
    return true;
}

} // namespace Velk::Tools
