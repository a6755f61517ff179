#pragma once
// Lottery tables: groups of weighted entries, each a prize (category, id, quantity) or a reference to
// another group, read from a label-grouped file, plus built-in groups generated from the master data
// when the file references them. The screens that own a lottery load its table, copy a group and draw
// one prize. Main thread only.

#include "game/data/XmlDataTable.h"
#include "game/resource/RewardEntry.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Vantor::Velk {

constexpr const char* kLotteryTableMinigamePath = "resource/mox7/common/data/LotteryTableMinigame.xml";
constexpr const char* kLotteryTableStoryPath = "resource/mox7/common/data/LotteryTableStory.xml";
constexpr const char* kLotteryTableArcadePath = "resource/mox7/common/data/LotteryTableArcade.xml";
constexpr const char* kLotteryTableGashaPath = "resource/mox7/common/data/LotteryTableGasha.xml";
constexpr const char* kLotteryTableMissionPlayPath = "resource/mox7/creation/data/LotteryTableMissionPlay.xml";

// Group references are followed at most this deep; a deeper chain (a cycle in the data) yields nothing.
constexpr int32_t kMaxLotteryDepth = 32;

struct LotteryEntry {
    std::string group; // empty for a prize, else the group drawn from instead
    int32_t category = -1;
    int32_t id = -1;
    int32_t quantity = 0;
    int32_t ratio = 0; // weight; a negative weight counts as 0
};

// Categories of the built-in groups' entries.
constexpr int32_t kLotteryCategoryAccessory = 1;
constexpr int32_t kLotteryCategoryItem = 2;
constexpr int32_t kLotteryCategorySeal = 3;
constexpr int32_t kLotteryCategoryBlankCard = 6;
constexpr int32_t kLotteryCategoryAccessorySet = 8;

class LotteryTable : public XmlLabelTable<LotteryEntry> {
public:
    LotteryTable() : XmlLabelTable<LotteryEntry>("dummy") {}
    ~LotteryTable() override;

    // Empties entries, then copies the file group with the label (generated groups are not returned).
    void GetGroup(const std::string& label, std::vector<LotteryEntry>& entries) const;
    // One weighted draw from the entries, following group references (generated groups first, then
    // file groups). out is written only when a prize is reached. Takes one number of the master-data
    // generator per level whose weights sum above 0.
    void Draw(const std::vector<LotteryEntry>& entries, RewardEntry& out) const;
    void DrawGroup(const std::vector<LotteryEntry>& entries, RewardEntry& out) const;
    // Appends every prize reachable from the entries of weight above 0 (the vector is not emptied).
    void ListPrizes(const std::vector<LotteryEntry>& entries, std::vector<RewardEntry>& prizes) const;

    bool HasGeneratedGroup(const std::string& name) const { return m_generated.count(name) != 0; }
    // Appends a copy of the entry to the generated group of the name, creating it when absent.
    void AddGeneratedEntry(const std::string& name, const LotteryEntry& entry);
    // Builds the built-in group of the name from the master data loaded now, once per table; a name
    // that is not built in creates nothing.
    void BuildGeneratedGroup(const std::string& name);

    // The file groups (label -> entries) and the generated groups.
    const std::map<std::string, std::vector<LotteryEntry>>& FileGroups() const { return Groups(); }
    const std::map<std::string, std::vector<LotteryEntry>>& GeneratedGroups() const { return m_generated; }

protected:
    std::string RootName() const override { return GetTableName(); }
    void ReadRow(const XmlNode& node, LotteryEntry& entry) override;

private:
    const std::vector<LotteryEntry>* FindReferencedGroup(const std::string& name) const;
    void DrawAtDepth(const std::vector<LotteryEntry>& entries, RewardEntry& out, int32_t depth) const;
    void ListAtDepth(const std::vector<LotteryEntry>& entries, std::vector<RewardEntry>& prizes, int32_t depth) const;

    std::map<std::string, std::vector<LotteryEntry>> m_generated;
};

// An entry of the group with the category and id, quantity 1 and ratio 1.
LotteryEntry MakeLotteryEntry(const std::string& group, int32_t category, int32_t id);

// Every entry whose group equals from gets the group to.
void RenameLotteryGroupRefs(std::vector<LotteryEntry>& entries, const std::string& from, const std::string& to);

} // namespace Vantor::Velk
