#pragma once
// The playing side of one loaded form: a shared reference to its form resource, one track per
// line index (an empty slot where a line has no track) and the enabled flag of each line by name.
// These live in a track set made on the engine heap at construction; without it the operations
// do nothing or answer their empty result. Main thread only.

#include "game/resource/layout/FrameTime.h"

#include "game/resource/form/TimelineTrack.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Vantor {
struct Matrix44;
} // namespace Vantor
namespace Vantor::Kestra {
class EmDrawContext;
} // namespace Vantor::Kestra

namespace Vantor::Velk {

class FormBindingSet;
class FormResource;
struct BgResourceEntry;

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

    // Makes the track of one line type: a maker set for the type (tests) decides; otherwise the
    // track class of the type, or none for a type whose class is not part of this build (Camera,
    // Light, Lod, Null, Sound, SoundTable, SystemFont, PostEffect) or another code. The new track
    // is owned by this instance's track list and takes a copy of the instance's bindings, model
    // flag and model variant.
    using TrackMaker = std::function<std::unique_ptr<TimelineTrack>()>;
    static void SetTrackMaker(int32_t lineType, TrackMaker maker);
    std::unique_ptr<TimelineTrack> CreateTrack(int32_t lineType) const;
    // One track per line of the resource in file order (empty slots included), then Bind of every
    // track. 1 with a resource, 0 without.
    int32_t BuildTracks();
    // Unbinds and deletes every track.
    void ClearTracks();
    // 1 when every track answers ready (1 without tracks), 0 at the first track that does not.
    int32_t IsReady();
    // Updates every active line's track with the frame, then stores it.
    void SetFrame(FrameTime frame);
    // Stores the frame without evaluating the tracks.
    void StoreFrame(FrameTime frame);
    FrameTime GetFrame() const;
    // Draws the active lines' tracks in line order.
    void Draw(Kestra::EmDrawContext& context);

    // Copies the bindings (given to every track created later).
    void SetBindings(const FormBindingSet& bindings);
    const FormBindingSet* GetBindings() const;
    // Null without a track set.
    FormPlacement* GetPlacement();
    void SetModelFlag(int32_t value);
    void SetModelVariant(int32_t value);
    // The track of a line index; null outside the list, for an empty slot or without a track set.
    TimelineTrack* GetTrack(int32_t lineIndex) const;
    // The per-line integer values by line name (0 for a name without one or without a track set).
    void SetLineValue(const std::string& line, int32_t value);
    int32_t GetLineValue(const std::string& line) const;
    // The first track whose label is the name; null when none.
    TimelineTrack* FindTrackByLabel(const std::string& name) const;
    // The first background of the first track whose label contains "BG-kestra" and that holds a
    // background; empty when none.
    void FindEffectBackground(std::shared_ptr<BgResourceEntry>& out) const;
    // The file the form was loaded from and the instance that embeds it (null for a form of a
    // player). IsOnEmbeddingChain: true when the file (compared without its extension) is this
    // form's or that of a form embedding it, directly or through others.
    void SetSource(const std::string& fileName, const FormInstance* parent);
    bool IsOnEmbeddingChain(const std::string& fileName) const;

    // Calls fn on every track in line order (empty slots skipped).
    void ForEachTrack(const std::function<void(int32_t index, TimelineTrack& track)>& fn) const;

private:
    struct TrackSet;
    struct TrackSetDeleter {
        void operator()(TrackSet* set) const;
    };

    // IsLineActive of every track slot, by slot index (valid until the next call).
    const std::vector<uint8_t>& CollectActiveLines() const;
    // The line type a slot draws with: the one taken when the tracks were built, else the resource's.
    int32_t LineTypeOf(int32_t lineIndex) const;
    std::unique_ptr<TrackSet, TrackSetDeleter> m_set;
};

} // namespace Vantor::Velk
