#pragma once
// Loading tips: while a battle, story or hero-town scene loads, a black screen with a tip window shows a
// title and a description from the loading tips table. Show picks the tips that fit the kind of loading
// screen and starts at a random one; once the window animation has passed frame 13 the first tip's text
// is shown, and every 241 frames after that the next candidate follows. One instance (member of the game
// data manager); the constructor makes it the process-wide instance (GetInstance) and the destructor
// clears it. Main thread only.

#include "game/menu/widgets/TextLabelRegistry.h"
#include "game/resource/layout/LayoutAnimSlot.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Vantor::Velk {

class LoadingTipsDataTable;

class LoadingTips {
public:
    static constexpr const char* kTitleLabel = "LoadingTipe_Title";
    static constexpr const char* kDescriptionLabel = "LoadingTipe_Desc";
    static constexpr int32_t kDrawLayer = 8;
    static constexpr int32_t kMessageFile = 24;
    static constexpr int32_t kOpenFrame = 13;   // the text shows once the window passes this frame
    static constexpr int32_t kTipFrames = 240;  // a tip changes when its timer passes this
    static constexpr int32_t kDescriptionWrap = 650;
    // Loading screen kinds; rows of view type 2 fit both.
    static constexpr int32_t kKindStoryOrTown = 0;
    static constexpr int32_t kKindBattle = 1;
    static constexpr int32_t kViewTypeBoth = 2;

    LoadingTips();
    ~LoadingTips();
    LoadingTips(const LoadingTips&) = delete;
    LoadingTips& operator=(const LoadingTips&) = delete;

    // The process-wide instance, or null.
    static LoadingTips* GetInstance();

    // Loads the loading tips table (false, logged, when it cannot be read: no tip is then shown).
    bool Load();
    const LoadingTipsDataTable* GetTable() const { return m_table.get(); }

    // Starts a loading screen of the kind: rebuilds the candidates (rows of the kind or of view type 2,
    // in table order), draws the start position from the master-data generator, sets both labels, opens
    // the tip window animation and shows the access indicator (kind 2) on the draw layer. With no
    // candidate nothing is drawn and the window shows without text (logged).
    void Show(int32_t kind);
    // One frame while shown: waits for the window to pass frame 13, then counts; past 240 the next
    // candidate is set (wrapping) and the count restarts.
    void Update();
    // Ends the loading screen: releases the window, clears the labels and hides the access indicator
    // (at once when it has nothing pending, else when its minimum time ends).
    void Hide();
    // Draws the loading screen while shown: player 0's viewport cleared to opaque black, the layout
    // animations of the draw layer and, once the timer runs, the two labels through the main font.
    // Nothing when hidden or when the viewport is refused.
    void Draw();
    // The frames drawn so far.
    int32_t GetDrawCount() const { return m_drawCount; }
    // Puts the texts of a table row (labels "title_msg_id" and "desc_msg_id" of message file 24) into the
    // labels; nothing for a row outside the table.
    void SetTip(int32_t rowIndex);

    bool IsShown() const { return m_shown; }
    int32_t GetTimer() const { return m_timer; }
    const std::vector<int32_t>& GetCandidates() const { return m_candidates; }
    int32_t GetPosition() const { return m_position; }
    // The row whose texts the labels hold, -1 none.
    int32_t GetCurrentRow() const { return m_currentRow; }
    // The labels are drawn once the timer runs.
    bool AreLabelsShown() const { return m_shown && m_timer >= 0; }
    const Menu::TextLabelRegistry& GetLabels() const { return m_labels; }
    const LayoutAnimSlot& GetWindow() const { return m_window; }

private:
    int32_t m_layer = kDrawLayer;
    LayoutAnimSlot m_window;
    Menu::TextLabelRegistry m_labels;
    std::unique_ptr<LoadingTipsDataTable> m_table;
    bool m_shown = false;
    std::vector<int32_t> m_candidates;
    int32_t m_position = 0;
    int32_t m_timer = -1;
    int32_t m_currentRow = -1;
    int32_t m_drawCount = 0;
};

} // namespace Vantor::Velk
