#pragma once
// The hero-town master tables below "resource/mox7/herotown/data/": NPC placements, NPC walking
// routes, the shop list, the product tables of the shops, the sale rates and the battle-app bonuses of
// the item shop; the story-flag test the hero town's conditions use; and the one place that turns a
// shop's product file name into a resource path. Main thread only.

#include "game/data/XmlDataTable.h"

#include <array>
#include <cstdint>
#include <string>

namespace Vantor::Velk {

constexpr const char* kHeroTownNpcTablePath = "resource/mox7/herotown/data/HeroTownNPCTable.xml";
constexpr const char* kHeroTownWalkingRouteTablePath = "resource/mox7/herotown/data/HeroTownWalkingRouteTable.xml";
constexpr const char* kHeroTownShopListTablePath = "resource/mox7/herotown/data/HeroTownShopListTable.xml";
constexpr const char* kHeroTownShopSaleDataPath = "resource/mox7/herotown/data/HeroTownShopSaleData.xml";
constexpr const char* kHeroTownItemShopBtlAppDataPath = "resource/mox7/herotown/data/HeroTownItemShopBtlAppData.xml";
constexpr const char* kHeroTownItemShopTablePath = "resource/mox7/herotown/data/HeroTownItemShopTable.xml";
constexpr const char* kHeroTownCreationShopTablePath = "resource/mox7/herotown/data/HeroTownCreationShopTable.xml";
constexpr const char* kHeroTownAccessoryShopTablePath = "resource/mox7/herotown/data/HeroTownAccessoryShopTable.xml";

constexpr int32_t kHeroTownTalkTableCount = 7;
constexpr int32_t kHeroTownRoutePointCount = 10;

struct HeroTownNPCRow {
    int32_t id = -1;
    int32_t mapType = -1;
    int32_t modelDir = -1;
    std::string npcModelName;
    int32_t npcModelCostume = -1;
    std::string npcNameTextId;
    std::string posNode;
    int32_t walkRouteId = -1;
    int32_t appearPrio = -1;
    int32_t appearStartCondition = -1;
    std::string appearStartCondTarget; // integers separated by ","
    int32_t appearEndCondition = -1;
    std::string appearEndCondTarget;
    int32_t eventType = -1;
    int32_t eventTypeSingle = -1;
    std::string eventSingleTalkTbl;
    std::array<std::string, kHeroTownTalkTableCount> talkTbl; // "talk_tbl_1" .. "talk_tbl_7"
};

class HeroTownNPCTable : public XmlRowTable<HeroTownNPCRow> {
protected:
    std::string RootName() const override { return "HeroTownNPCTable"; }
    void ReadRow(const XmlNode& node, HeroTownNPCRow& row) override;
};

struct HeroTownRoutePoint {
    std::string node;
    int32_t frame = -1;
};

struct HeroTownWalkingRouteRow {
    int32_t id = -1;
    std::array<HeroTownRoutePoint, kHeroTownRoutePointCount> points; // "pos1_node"/"pos1_frame" ..
};

class HeroTownWalkingRouteTable : public XmlRowTable<HeroTownWalkingRouteRow> {
protected:
    std::string RootName() const override { return "HeroTownWalkingRouteTable"; }
    void ReadRow(const XmlNode& node, HeroTownWalkingRouteRow& row) override;
};

struct HeroTownShopListRow {
    int32_t id = -1;
    std::string productFileName; // product table file, without folder and extension
    std::string saleTblName;     // group of HeroTownShopSaleData
};

class HeroTownShopListTable : public XmlRowTable<HeroTownShopListRow> {
protected:
    std::string RootName() const override { return "HeroTownShopListTable"; }
    void ReadRow(const XmlNode& node, HeroTownShopListRow& row) override;
};

struct HeroTownShopRow {
    int32_t id = -1;
    int32_t category = -1;
    int32_t itemId = -1;
    int32_t price = -1;
    int32_t salePrice = -1;
    int32_t dispStartCondition = -1;
    std::string dispStartCondTarget;
    int32_t dispStartCondition2 = -1;
    std::string dispStartCondTarget2;
};

// The class of every product table; its root element carries the table's own name.
class HeroTownShopTable : public XmlRowTable<HeroTownShopRow> {
protected:
    std::string RootName() const override { return GetTableName(); }
    void ReadRow(const XmlNode& node, HeroTownShopRow& row) override;
};

struct HeroTownShopSaleRow {
    std::string label; // the row's own "label": empty for a row that continues a group
    int32_t lotCategory = -1;
    int32_t categoryRate = -1;
    std::array<int32_t, 6> rarityRate{-1, -1, -1, -1, -1, -1}; // "rarity_1_rate" .. "rarity_6_rate"
};

// Sale rows grouped by "label", from the group "dummy".
class HeroTownShopSaleData : public XmlLabelTable<HeroTownShopSaleRow> {
public:
    HeroTownShopSaleData() : XmlLabelTable<HeroTownShopSaleRow>("dummy") {}

protected:
    std::string RootName() const override { return "HeroTownShopSaleData"; }
    void ReadRow(const XmlNode& node, HeroTownShopSaleRow& row) override;
};

struct HeroTownItemShopBtlAppRow {
    int32_t id = -1;
    int32_t btlAppId = -1;
    int32_t bonus1 = -1;
    int32_t bonus2 = -1;
    int32_t bonus3 = -1;
};

class HeroTownItemShopBtlAppData : public XmlRowTable<HeroTownItemShopBtlAppRow> {
protected:
    std::string RootName() const override { return "HeroTownItemShopBtlAppData"; }
    void ReadRow(const XmlNode& node, HeroTownItemShopBtlAppRow& row) override;
};

// The resource path of a shop's product table: "resource/mox7/herotown/data/" + name + ".xml". False,
// with a log line and path untouched, for a name that is empty or could leave the folder (a "/" or "\"
// separator, "..", a drive form such as "C:"): the shop then offers nothing.
bool MakeHeroTownProductPath(const std::string& productFileName, std::string& path);

// The hero town's flag test: true for an index of 0 or less; otherwise bit (index mod 64) of the flag
// word of the story save block, false while there is no story save block.
bool IsSaveFlagSet(int32_t index);

} // namespace Vantor::Velk
