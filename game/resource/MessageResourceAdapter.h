#pragma once
// The short texts of scene forms: an XML file ("resource\form\message\...") of sections holding
// named nodes, each with a message in the text markup of TextLayout. The adapter reads the file
// into a two-level table and answers with the text of a node in a section. Main thread only.
//
//   <MessageResourceAdapter>
//     <Section><SectionName>s</SectionName>
//       <Node><NodeName>n</NodeName><Message>text</Message></Node> ...
//     </Section> ...
//   </MessageResourceAdapter>

#include "game/resource/XmlResource.h"

#include <memory>
#include <string>
#include <unordered_map>

namespace Vantor::Velk {

using MessageNodeMap = std::unordered_map<std::string, std::string>;
using MessageSectionMap = std::unordered_map<std::string, MessageNodeMap>;

class MessageResourceAdapter : public XmlResource {
public:
    static constexpr int32_t kNoSectionMap = -5;

    MessageResourceAdapter();
    ~MessageResourceAdapter() override;

    // Parse, or -5 without a section map.
    int32_t ReadDocument(XmlDocument& document) override;
    // 0, or -5 without a section map.
    int32_t CheckData() override;

    // Fills the table from the document's "MessageResourceAdapter" root: a section name that occurs
    // again starts over empty; a repeated node name keeps the later message. 0 in every case.
    int32_t Parse(XmlDocument& document);
    // out := the stored text, or the empty text when the section or node is absent.
    void GetMessage(const std::string& section, const std::string& node, std::string& out) const;

private:
    std::unique_ptr<MessageSectionMap> m_sections;
};

} // namespace Vantor::Velk
