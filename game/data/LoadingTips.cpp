#include "game/data/LoadingTips.h"

#include "engine/core/Log.h"
#include "game/data/TipsTables.h"

namespace Vantor::Velk {

namespace {
LoadingTips* g_loadingTipsInstance = nullptr;
}

LoadingTips::LoadingTips() {
    g_loadingTipsInstance = this;
}

LoadingTips::~LoadingTips() {
    if (g_loadingTipsInstance == this) {
        g_loadingTipsInstance = nullptr;
    }
}

LoadingTips* LoadingTips::GetInstance() {
    return g_loadingTipsInstance;
}

bool LoadingTips::Load() {
    auto table = std::make_unique<LoadingTipsDataTable>();
    if (!LoadDataTableFile(*table, kLoadingTipsDataTablePath)) {
        LogPrint("GameData", "loading tips: %s could not be read; no tip is shown", kLoadingTipsDataTablePath);
        m_table.reset();
        return false;
    }
    m_table = std::move(table);
    return true;
}

} // namespace Vantor::Velk
