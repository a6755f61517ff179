#pragma once
// The control tracks of a form: Timeline lines (line type 16) embed other form files, each played
// offset to its key while the frame lies inside the key; Priority lines (17) raise the base draw
// layer whenever they are drawn; TransformTarget lines (11) only carry their label, their keys are
// read by the animation and effect tracks. Main thread only.

#include "game/resource/form/TimelineTrack.h"

#include <memory>
#include <vector>

namespace Vantor::Velk {

class FormInstance;

class SubTimelineTrack : public TimelineTrack {
public:
    // The form of one key with a file name.
    struct Entry {
        Entry();
        Entry(Entry&&) noexcept;
        Entry& operator=(Entry&&) noexcept;
        ~Entry();

        std::shared_ptr<FormResource> resource;
        std::unique_ptr<FormInstance> instance;
        int32_t keyIndex = -1;
    };

    SubTimelineTrack();
    ~SubTimelineTrack() override;

    // The label; then, per key naming a file, an embedded form: requested through the form loader,
    // given the track's bindings and active lines, its tracks built when the file is already there.
    // A key naming a file that already embeds this form (directly or through a chain) gets no entry
    // and is logged, so a form never embeds itself without end. 1.
    int32_t Bind(int32_t index, const std::shared_ptr<FormResource>& resource) override;
    // Clears and deletes every embedded form.
    void Unbind(const std::shared_ptr<FormResource>& resource) override;
    // 1 without entries. Otherwise 0 while an embedded form is not ready; an arriving file gets its
    // tracks built and answers 0 in that poll.
    int32_t IsReady(int32_t index, int32_t soFar) override;
    // Stores the frame; every embedded form whose key covers it plays frame - key start.
    void Update(const FormResource* resource, FrameTime frame, const FormPlacement& placement) override;
    void Evaluate(const FormResource* /*resource*/, FrameTime /*frame*/, const FormPlacement& /*placement*/) override {}
    // Draws every embedded form whose key covers the frame.
    void Draw(Kestra::EmDrawContext& context, const FormResource* resource, const FormPlacement& placement) override;

    const std::vector<Entry>& GetEntries() const { return m_entries; }

private:
    // True when the entry's key covers the track's frame (start <= frame < end).
    bool Covers(const FormResource* resource, const Entry& entry, FrameTime& start) const;

    std::vector<Entry> m_entries;
    std::shared_ptr<FormResource> m_resource;
};

class PriorityTrack : public TimelineTrack {
public:
    int32_t Bind(int32_t index, const std::shared_ptr<FormResource>& resource) override;
    int32_t IsReady(int32_t /*index*/, int32_t /*soFar*/) override { return 1; }
    // The base draw layer + 4, at most 59, on every draw of the line.
    void Draw(Kestra::EmDrawContext& context, const FormResource* resource, const FormPlacement& placement) override;
};

class TransformTargetTrack : public TimelineTrack {
public:
    int32_t Bind(int32_t index, const std::shared_ptr<FormResource>& resource) override;
    void Unbind(const std::shared_ptr<FormResource>& resource) override;
    int32_t IsReady(int32_t /*index*/, int32_t /*soFar*/) override { return 1; }

private:
    std::vector<int32_t> m_values;
};

} // namespace Vantor::Velk
