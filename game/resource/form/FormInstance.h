#pragma once
// The playing side of one loaded form: a shared reference to its form resource, one track per
// line index (an empty slot where a line has no track) and the enabled flag of each line by name.
// These live in a track set made on the engine heap at construction; without it the operations
// do nothing or answer their empty result. Main thread only.

#include "game/resource/layout/FrameTime.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Vantor {
struct Matrix44;
} // namespace Vantor

namespace Vantor::Velk {

class FormResource;
class TimelineTrack;

class FormInstance {
public:
    struct LineState {
        int32_t enabled = 1;
    };
    using LineStates = std::unordered_map<std::string, LineState>;

    FormInstance();
    FormInstance(const FormInstance&) = delete;
    FormInstance& operator=(const FormInstance&) = delete;
    virtual ~FormInstance();

    bool HasTrackSet() const { return m_set != nullptr; }
    void SetResource(std::shared_ptr<FormResource> resource);
    const std::shared_ptr<FormResource>& GetResource() const;
    // Appends the track of the next line index (null for a line without a track).
    void AppendTrack(std::unique_ptr<TimelineTrack> track);
    size_t TrackCount() const;
    // The enabled flags by line name; null without a track set.
    LineStates* GetLineStates();

    // When no line has a state yet, enters every line name of resource as enabled.
    void InitActiveLines(const FormResource& resource);
    // 1 when the line's name (the empty name for an index outside the list) has no state or its
    // flag is non-zero, 0 when it is disabled or there is no track set.
    int32_t IsLineActive(int32_t lineIndex) const;
    // Passes the three values, each cut to 8 bits, to every track.
    void SetColor(int32_t red, int32_t green, int32_t blue);
    // Asks the tracks in line order for the attach matrix of name (the caller passes an identity
    // matrix) and stops after the first track that leaves it unlike the identity.
    void FindAttachMatrix(Matrix44& matrix, int32_t key, const std::string& name);
    // The value of the line's track; a zero frame without a track set, for an index outside the
    // track list or for a line without a track.
    void GetValue(FrameTime& out, int32_t lineIndex);
    void EnableRestartSync();

private:
    struct TrackSet;
    struct TrackSetDeleter {
        void operator()(TrackSet* set) const;
    };
    std::unique_ptr<TrackSet, TrackSetDeleter> m_set;
};

} // namespace Vantor::Velk
