#pragma once
// The tables of tips and talks: the loading-screen tips, the NPC tips list and the talk tables that
// script short conversations, each created and loaded by the screen that shows them. Main thread only.

#include "game/data/XmlDataTable.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Vantor::Velk {

constexpr const char* kLoadingTipsDataTablePath = "resource/mox7/common/data/LoadingTipsDataTable.xml";
constexpr const char* kNpcTipsDataTablePath = "resource/mox7/common/data/NPCTipsDataTable.xml";
constexpr const char* kTalkTableTipsPath = "resource/mox7/common/data/TalkTableTips.xml";
constexpr const char* kTalkTableStoryPath = "resource/mox7/common/data/TalkTableStory.xml";

struct LoadingTipsRow {
    int32_t id = -1;
    int32_t viewType = -1;
    std::string titleMsgId;
    std::string descMsgId;
};

class LoadingTipsDataTable : public XmlRowTable<LoadingTipsRow> {
protected:
    std::string RootName() const override { return "LoadingTipsDataTable"; }
    void ReadRow(const XmlNode& node, LoadingTipsRow& row) override;
};

struct NPCTipsRow {
    int32_t id = -1;
    int32_t category = -1;
    std::string titleMsgId;
    std::string talkTblLabel; // a group of the tips talk table
    int32_t enableCleared = 0;
};

// The row whose title is "tips_subtitle135" is read and dropped.
class NPCTipsDataTable : public XmlRowTable<NPCTipsRow> {
protected:
    std::string RootName() const override { return "NPCTipsDataTable"; }
    void ReadRow(const XmlNode& node, NPCTipsRow& row) override;
    bool KeepRow(const NPCTipsRow& row) const override;
};

// One line of a conversation.
struct TalkRow {
    std::string talkChara;
    std::string talkCharaName;
    std::string messageId; // label of the line's text
};

// Talk lines grouped by "label", from the group "dummy"; the root element carries the table's name.
class TalkTable : public XmlLabelTable<TalkRow> {
public:
    TalkTable() : XmlLabelTable<TalkRow>("dummy") {}

    // Empties rows, then adds the rows of the label in file order (valid as long as the table).
    void GetRows(const std::string& label, std::vector<const TalkRow*>& rows) const;

protected:
    std::string RootName() const override { return GetTableName(); }
    void ReadRow(const XmlNode& node, TalkRow& row) override;
};

} // namespace Vantor::Velk
