#pragma once
// The track of Flag lines (line type 20): each key names a flag handler and four parameters, and
// while the form's frame lies inside a key the handler acts on the game (FormFlagRegistry). The
// track draws nothing of its own. Main thread only.

#include "game/resource/form/TimelineTrack.h"

#include <vector>

namespace Vantor::Velk {

class FlagInfo;

class FlagTrack : public TimelineTrack {
public:
    // One per key whose information was found at Bind.
    struct Entry {
        bool bound = false;
        int32_t keyIndex = -1;
        FrameTime keyStart;
    };

    // The line's label, index and key count; then an entry per key with information, whose handler
    // is told of the key (OnBind) and takes the track's bindings. 1.
    int32_t Bind(int32_t index, const std::shared_ptr<FormResource>& resource) override;
    // OnUnbind of every entry's handler, then no entries.
    void Unbind(const std::shared_ptr<FormResource>& resource) override;
    int32_t IsReady(int32_t /*index*/, int32_t /*soFar*/) override { return 1; }
    // Stores the frame and, inside a key, calls its handler's Update then Fire; at a key's first
    // frame exactly, first the merge step of the key.
    void Update(const FormResource* resource, FrameTime frame, const FormPlacement& placement) override;
    void Evaluate(const FormResource* /*resource*/, FrameTime /*frame*/, const FormPlacement& /*placement*/) override {}
    // OnDraw of the handler of every key that covers the frame.
    void Draw(Kestra::EmDrawContext& context, const FormResource* resource, const FormPlacement& placement) override;

    const std::vector<Entry>& GetEntries() const { return m_entries; }

private:
    // The entry made for key index key, or null when that key had no information at Bind.
    const Entry* EntryOfKey(int32_t key) const;
    void Merge(const FormResource& resource, const FlagInfo& info, FrameTime keyStart);

    std::vector<Entry> m_entries;
};

} // namespace Vantor::Velk
