#pragma once
// The track of Bg lines (line type 7), as far as the form player needs it: the line's name and one
// background resource entry per key that names a stage set, whose description document is requested
// when the track is bound and polled while the form gets ready. Building and drawing the background
// models is not part of this class yet.

#include "game/resource/form/TimelineTrack.h"
#include "game/resource/timeline/BgInfo.h"

#include <memory>
#include <string>
#include <vector>

namespace Vantor::Velk {

class BgResourceAdapter;

// The background of one key: its description document, the key index and a copy of its record.
struct BgResourceEntry {
    BgResourceEntry();
    ~BgResourceEntry();
    std::unique_ptr<BgResourceAdapter> document;
    int32_t keyIndex = -1;
    BgInfo info;
};

class BgTrack : public TimelineTrack {
public:
    // The label, then an entry per key whose record names a path (its document requested).
    int32_t Bind(int32_t index, const std::shared_ptr<FormResource>& resource) override;
    void Unbind(const std::shared_ptr<FormResource>& resource) override;
    // 0 while a document is still loading (a failed one counts as arrived); soFar otherwise.
    int32_t IsReady(int32_t index, int32_t soFar) override;

    size_t GetEntryCount() const { return m_entries.size(); }
    std::shared_ptr<BgResourceEntry> GetEntry(size_t index) const {
        return index < m_entries.size() ? m_entries[index] : nullptr;
    }

private:
    std::vector<std::shared_ptr<BgResourceEntry>> m_entries;
};

} // namespace Vantor::Velk
