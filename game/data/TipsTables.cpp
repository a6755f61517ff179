#include "game/data/TipsTables.h"

namespace Vantor::Velk {

void LoadingTipsDataTable::ReadRow(const XmlNode& node, LoadingTipsRow& row) {
    ReadAttrInt(node, "id", row.id, -1);
    ReadAttrInt(node, "view_type", row.viewType, -1);
    ReadAttrString(node, "title_msg_id", row.titleMsgId, "");
    ReadAttrString(node, "desc_msg_id", row.descMsgId, "");
}

void NPCTipsDataTable::ReadRow(const XmlNode& node, NPCTipsRow& row) {
    ReadAttrInt(node, "id", row.id, -1);
    ReadAttrInt(node, "category", row.category, -1);
    ReadAttrString(node, "title_msg_id", row.titleMsgId, "");
    ReadAttrString(node, "talk_tbl_label", row.talkTblLabel, "");
    ReadAttrInt(node, "enable_cleared", row.enableCleared, 0);
}

bool NPCTipsDataTable::KeepRow(const NPCTipsRow& row) const {
    return row.titleMsgId != "tips_subtitle135";
}

void TalkTable::GetRows(const std::string& label, std::vector<const TalkRow*>& rows) const {
    rows.clear();
    if (const std::vector<TalkRow>* group = FindGroup(label)) {
        for (const TalkRow& row : *group) {
            rows.push_back(&row);
        }
    }
}

void TalkTable::ReadRow(const XmlNode& node, TalkRow& row) {
    ReadAttrString(node, "talk_chara", row.talkChara, "");
    ReadAttrString(node, "talk_chara_name", row.talkCharaName, "");
    ReadAttrString(node, "message_id", row.messageId, "");
}

} // namespace Vantor::Velk
