#include "game/data/HeroTownTables.h"

#include "engine/core/Log.h"
#include "game/data/SaveStoryData.h"

namespace Vantor::Velk {

namespace {

// The story save block's 64-bit flag word, whose bits the hero town and the online stadium set.
constexpr size_t kStoryFlagWordOffset = 23664;

} // namespace

void HeroTownNPCTable::ReadRow(const XmlNode& node, HeroTownNPCRow& row) {
    ReadAttrInt(node, "id", row.id, -1);
    ReadAttrInt(node, "map_type", row.mapType, -1);
    ReadAttrInt(node, "model_dir", row.modelDir, -1);
    ReadAttrString(node, "npc_model_name", row.npcModelName, "");
    ReadAttrInt(node, "npc_model_costume", row.npcModelCostume, -1);
    ReadAttrString(node, "npc_name_text_id", row.npcNameTextId, "");
    ReadAttrString(node, "pos_node", row.posNode, "");
    ReadAttrInt(node, "walk_route_id", row.walkRouteId, -1);
    ReadAttrInt(node, "appear_prio", row.appearPrio, -1);
    ReadAttrInt(node, "appear_start_condition", row.appearStartCondition, -1);
    ReadAttrString(node, "appear_start_cond_target", row.appearStartCondTarget, "");
    ReadAttrInt(node, "appear_end_condition", row.appearEndCondition, -1);
    ReadAttrString(node, "appear_end_cond_target", row.appearEndCondTarget, "");
    ReadAttrInt(node, "event_type", row.eventType, -1);
    ReadAttrInt(node, "event_type_single", row.eventTypeSingle, -1);
    ReadAttrString(node, "event_single_talk_tbl", row.eventSingleTalkTbl, "");
    for (int32_t i = 0; i < kHeroTownTalkTableCount; ++i) {
        ReadAttrString(node, "talk_tbl_" + std::to_string(i + 1), row.talkTbl[static_cast<size_t>(i)], "");
    }
}

void HeroTownWalkingRouteTable::ReadRow(const XmlNode& node, HeroTownWalkingRouteRow& row) {
    ReadAttrInt(node, "id", row.id, -1);
    for (int32_t i = 0; i < kHeroTownRoutePointCount; ++i) {
        const std::string prefix = "pos" + std::to_string(i + 1);
        HeroTownRoutePoint& point = row.points[static_cast<size_t>(i)];
        ReadAttrString(node, prefix + "_node", point.node, "");
        ReadAttrInt(node, prefix + "_frame", point.frame, -1);
    }
}

void HeroTownShopListTable::ReadRow(const XmlNode& node, HeroTownShopListRow& row) {
    ReadAttrInt(node, "id", row.id, -1);
    ReadAttrString(node, "product_file_name", row.productFileName, "");
    ReadAttrString(node, "sale_tbl_name", row.saleTblName, "");
}

void HeroTownShopTable::ReadRow(const XmlNode& node, HeroTownShopRow& row) {
    ReadAttrInt(node, "id", row.id, -1);
    ReadAttrInt(node, "category", row.category, -1);
    ReadAttrInt(node, "item_id", row.itemId, -1);
    ReadAttrInt(node, "price", row.price, -1);
    ReadAttrInt(node, "sale_price", row.salePrice, -1);
    ReadAttrInt(node, "disp_start_condition", row.dispStartCondition, -1);
    ReadAttrString(node, "disp_start_cond_target", row.dispStartCondTarget, "");
    ReadAttrInt(node, "disp_start_condition_2", row.dispStartCondition2, -1);
    ReadAttrString(node, "disp_start_cond_target_2", row.dispStartCondTarget2, "");
}

void HeroTownShopSaleData::ReadRow(const XmlNode& node, HeroTownShopSaleRow& row) {
    ReadAttrString(node, "label", row.label, "");
    ReadAttrInt(node, "lot_category", row.lotCategory, -1);
    ReadAttrInt(node, "category_rate", row.categoryRate, -1);
    for (size_t i = 0; i < row.rarityRate.size(); ++i) {
        ReadAttrInt(node, "rarity_" + std::to_string(i + 1) + "_rate", row.rarityRate[i], -1);
    }
}

void HeroTownItemShopBtlAppData::ReadRow(const XmlNode& node, HeroTownItemShopBtlAppRow& row) {
    ReadAttrInt(node, "id", row.id, -1);
    ReadAttrInt(node, "btl_app_id", row.btlAppId, -1);
    ReadAttrInt(node, "bonus_1", row.bonus1, -1);
    ReadAttrInt(node, "bonus_2", row.bonus2, -1);
    ReadAttrInt(node, "bonus_3", row.bonus3, -1);
}

bool MakeHeroTownProductPath(const std::string& productFileName, std::string& path) {
    const bool unsafe = productFileName.empty() || productFileName.find_first_of("/\\:") != std::string::npos ||
                        productFileName.find("..") != std::string::npos ||
                        productFileName.find('\0') != std::string::npos;
    if (unsafe) {
        LogPrint("DataTable", "hero-town shop: product file name \"%s\" refused", productFileName.c_str());
        return false;
    }
    path = "resource/mox7/herotown/data/" + productFileName + ".xml";
    return true;
}

bool IsSaveFlagSet(int32_t index) {
    if (index <= 0) {
        return true;
    }
    const SaveStoryData* story = SaveStoryData::GetInstance();
    if (story == nullptr) {
        return false;
    }
    const uint64_t flags = story->Image().Get<uint64_t>(kStoryFlagWordOffset);
    return ((flags >> (index % 64)) & 1u) != 0;
}

} // namespace Vantor::Velk
