#pragma once
// The owner of placed effects: a fixed pool of 128 instance records handed out by a rotating search,
// two draw lists, and the attachment requests of the frame. Callers hold 64-bit handles (the
// complement of a record's address, 0 none) and steer the record through Get. Creation runs under the
// manager's recursive lock; everything else belongs to the game thread. A handle carries no
// generation: once its record is released and reused, it names the new occupant.

#include "engine/core/Matrix44.h"
#include "engine/core/Quaternion.h"
#include "engine/core/RecursiveLock.h"
#include "game/render/EffectFile.h"
#include "game/render/EffectObject.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Vantor {
class Camera;
}

namespace Vantor::Velk {

using EffectHandle = uint64_t;

// Bits of EffectInstance::flags.
enum EffectInstanceFlag : uint32_t {
    kEffectKill = 0x1,          // released at the next update
    kEffectHidden = 0x2,        // Draw skips it
    kEffectKeepSubtree = 0x4,   // the effect's particles do not follow a new matrix
    kEffectCameraLocked = 0x20, // placed from the camera every update
    kEffectCameraSpace = 0x80,  // drawn relative to the camera
    kEffectKeep = 0x100,        // KillAll leaves it alone
};

class EffectInstance {
public:
    EffectInstance() { Reset(); }
    // Every field back to its empty value: no effect, no file, zero position and scale, identity
    // rotation and world matrix.
    void Reset();
    // Destroys the effect and the file, then Reset.
    void Release();
    // Live while it has an effect or a file.
    bool IsLive() const { return effect != nullptr || file != nullptr; }

    std::unique_ptr<EffectObject> effect;
    std::unique_ptr<EffectFile> file;
    std::string path;
    int32_t life = 0; // frames left; 0 unlimited
    uint32_t flags = 0;
    int32_t category = 0;
    int32_t slot = 0;
    int32_t effectId = 0;
    int32_t drawLayer = 0;
    Vector4 position;
    Vector4 scale;
    Quaternion rotation;
    Matrix44 world;
    Vector4 cameraOffset;
    uint32_t turnAround = 0;
};

// Drawn with the attachments of layer 1: the items of a character's drawable group.
class EffectDrawableGroup {
public:
    virtual ~EffectDrawableGroup() = default;
    virtual void Draw(Kestra::EmDrawContext* context) = 0;
};

// The character whose pose an attached drawable group is drawn in.
class EffectPoseSource {
public:
    virtual ~EffectPoseSource() = default;
    // Applies the pose; flag 1 when the group was already registered this frame.
    virtual void ApplyPose(int32_t flag) = 0;
};

struct EffectAttachment {
    std::shared_ptr<EffectDrawableGroup> group;
    std::shared_ptr<EffectPoseSource> poseSource;
    int32_t flag = 0;
};

class EffectManager {
public:
    static constexpr size_t kPoolSize = 128;
    static constexpr int32_t kCategoryCount = 13;

    // Creates the particle effect of a table entry (category, slot, effect id) at a scale, or null
    // when the table has no such entry or the engine made no effect.
    using TableEffectFactory =
        std::function<std::unique_ptr<EffectObject>(int32_t category, int32_t slot, int32_t effectId, float scale)>;
    // The factory the battle installs; without one table creation fails.
    static void SetTableEffectFactory(TableEffectFactory factory);
    // The camera that camera-locked instances follow (null: none), and whether the current battle
    // is paused (nothing is advanced then); the battle installs both, none by default.
    using CameraSource = std::function<Camera*()>;
    static void SetCameraSource(CameraSource source);
    using PausedQuery = std::function<bool()>;
    static void SetPausedQuery(PausedQuery query);

    EffectManager() = default;
    EffectManager(const EffectManager&) = delete;
    EffectManager& operator=(const EffectManager&) = delete;

    static EffectHandle HandleOf(const EffectInstance* instance) {
        return instance != nullptr ? ~reinterpret_cast<uintptr_t>(instance) : 0;
    }
    // The live record the handle names, or null for 0, a value outside the pool, an address that is
    // not the start of a record, or a free record.
    EffectInstance* Get(EffectHandle handle);

    // Table creation with draw layer 1 and the given scale, listed in the first list: a handle or 0.
    EffectHandle CreateScaled(int32_t category, int32_t slot, int32_t effectId, float scale);
    // Table creation with draw layer `layer` and scale 1, listed in the second list: a handle or 0.
    EffectHandle CreateWithMode(int32_t category, int32_t slot, int32_t effectId, int32_t layer);
    // Package creation: a free record with a loaded EffectFile, or null. Not listed: the caller
    // appends it (AddToSecondList).
    EffectInstance* CreateFromFile(const std::string& path, int32_t variant, int32_t layer);
    void AddToFirstList(EffectInstance* instance) { m_firstList.push_back(instance); }
    void AddToSecondList(EffectInstance* instance) { m_secondList.push_back(instance); }

    // Kill bit on every listed instance without the keep bit.
    void KillAll();
    // Advances first-list then second-list instances, kills first-list instances whose effects
    // finished or whose life ran out, releases killed instances and empties the attachments.
    void Update();
    // Draws the listed instances of the layer that are not hidden, first list first; layer 1 then
    // draws the attachments.
    void Draw(Kestra::EmDrawContext* context, int32_t layer);

    void AddAttachment(std::shared_ptr<EffectDrawableGroup> group, std::shared_ptr<EffectPoseSource> poseSource,
                       int32_t flag);
    // True when an attachment of this frame holds the group.
    bool FindAttachment(const EffectDrawableGroup* group) const;
    // Draws at once the attachments whose pose source is the given one, in order.
    void DrawAttachmentsOf(Kestra::EmDrawContext* context, const EffectPoseSource* poseSource);
    void ClearAttachments() { m_attachments.clear(); }

    size_t GetFirstListSize() const { return m_firstList.size(); }
    size_t GetSecondListSize() const { return m_secondList.size(); }
    size_t GetAttachmentCount() const { return m_attachments.size(); }
    // The record of pool index i (0..127); for tests and tools.
    EffectInstance* GetRecord(size_t i) { return i < kPoolSize ? &m_pool[i] : nullptr; }

private:
    EffectInstance* AllocateRecord();
    EffectInstance* CreateFromTable(int32_t category, int32_t slot, int32_t effectId, int32_t layer, float scale);
    static void SetDefaultTransform(EffectInstance* instance);
    // Camera-locked placement, then (unless paused) the effects and model clips.
    static void UpdateInstance(EffectInstance* instance);
    static void PlaceFromCamera(EffectInstance* instance, Camera& camera);
    static void ApplyTransform(EffectInstance* instance);
    void DrawInstance(EffectInstance* instance, Kestra::EmDrawContext* context);
    static void DrawAttachment(const EffectAttachment& attachment, Kestra::EmDrawContext* context);

    std::array<EffectInstance, kPoolSize> m_pool;
    std::vector<EffectInstance*> m_secondList;
    std::vector<EffectInstance*> m_firstList;
    uint32_t m_cursor = 0;
    RecursiveLock m_lock;
    std::vector<EffectAttachment> m_attachments;
    // Recomputed by every Draw from the context's view matrix.
    Vector4 m_cameraForward{0.0f, 0.0f, 0.0f, 1.0f};
    Matrix44 m_cameraFacing = Matrix44::Identity();
};

} // namespace Vantor::Velk
