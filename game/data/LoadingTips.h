#pragma once
// Loading tips: while a battle, story or hero-town scene loads, a black screen with a tip window shows a
// title and a description from the loading tips table, changing every 241 frames once the window has
// opened. One instance (member of the game data manager); the constructor makes it the process-wide
// instance (GetInstance) and the destructor clears it. Main thread only.

#include <cstdint>
#include <memory>
#include <vector>

namespace Vantor::Velk {

class LoadingTipsDataTable;

class LoadingTips {
public:
    static constexpr const char* kTitleLabel = "LoadingTipe_Title";
    static constexpr const char* kDescriptionLabel = "LoadingTipe_Desc";

    LoadingTips();
    ~LoadingTips();
    LoadingTips(const LoadingTips&) = delete;
    LoadingTips& operator=(const LoadingTips&) = delete;

    // The process-wide instance, or null.
    static LoadingTips* GetInstance();

    // Loads the loading tips table (false, logged, when it cannot be read: no tip is then shown).
    bool Load();
    const LoadingTipsDataTable* GetTable() const { return m_table.get(); }

private:
    std::unique_ptr<LoadingTipsDataTable> m_table;
};

} // namespace Vantor::Velk
