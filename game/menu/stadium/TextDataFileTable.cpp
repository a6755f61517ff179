#include "game/menu/stadium/TextDataFileTable.h"

namespace Vantor::Velk {

const std::array<std::string, kTextDataFileCount>& TextDataFileTable() {
    static const std::array<std::string, kTextDataFileCount> kTable = {
        "resource/text/kvrn09_prs.dat",    "resource/text/kvrn09_cmn.dat",    "resource/text/kvrn09_evt.dat",
        "resource/text/kvrn10_cmn.dat",    "resource/text/kvrn10_fin.dat",    "resource/text/starcharisma.dat",
        "resource/text/xorm_sys_text.dat", "resource/text/Age/Age.dat",
    };
    return kTable;
}

int32_t GetTextDataFileIndex(std::string path) {
    const auto& table = TextDataFileTable();
    for (int32_t i = 0; i < kTextDataFileCount; ++i) {
        if (table[static_cast<size_t>(i)] == path) {
            return i;
        }
    }
    return -1;
}

} // namespace Vantor::Velk
