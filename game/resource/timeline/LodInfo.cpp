#include "game/resource/timeline/LodInfo.h"

#include "game/resource/XmlElementReader.h"
#include "game/resource/timeline/TimelineData.h"
#include "game/resource/timeline/TimelineValue.h"

#include <rapidxml/rapidxml.hpp>

namespace Vantor::Velk {

void ReadLodInfo(const XmlNode& line, TimelineLine& target) {
    for (const XmlNode* element = line.first_node("LodInfo"); element != nullptr;
         element = element->next_sibling("LodInfo")) {
        int32_t start = -1;
        if (!ReadTimelineInt(*element, "Start", start)) {
            continue;
        }
        // The key exists from here on, with or without packages; its list only grows.
        std::vector<std::shared_ptr<LodInfo>>& list = target.FindOrAddKey(start).LodList();
        for (const XmlNode* package = element->first_node("Package"); package != nullptr;
             package = package->next_sibling("Package")) {
            const XmlNode* group = FindXmlChild(*package, "Group");
            const XmlNode* pattern = FindXmlChild(*package, "Pattern");
            if (group == nullptr || pattern == nullptr) {
                continue;
            }
            std::shared_ptr<LodInfo> record = MakeKeyRecord<LodInfo>();
            if (!record) {
                continue;
            }
            record->Group.assign(TimelineText(*group));
            record->Pattern.assign(TimelineText(*pattern));
            record->Index = static_cast<int32_t>(list.size());
            list.push_back(std::move(record));
        }
    }
}

} // namespace Vantor::Velk
