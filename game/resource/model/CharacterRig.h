#pragma once
// The character rig, as far as battle characters need it so far: the character's description
// document (requested by path, polled while the rig is loading), the slot index of the last file
// request and the main motion list that the motion registrations fill (motion file, motion index,
// finger file per entry). A rig is loaded once its files were requested and the description has
// arrived (a description that failed counts as arrived, logged, so nothing waits on it forever).
// Building the skinned model instance, the part models and the motion players is not part of this
// class yet: Build only marks the rig built. Main thread only.

#include "engine/core/Matrix44.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Vantor {
class SkeletonInstance;
} // namespace Vantor

namespace Vantor::Velk {

class CharacterResourceAdapter;

// One entry of the main motion list.
struct RigMotionEntry {
    std::string motionFile;
    int32_t motionIndex = -1;
    std::string clipName;
    std::string fingerFile;
};

class CharacterRig {
public:
    CharacterRig();
    virtual ~CharacterRig();
    CharacterRig(const CharacterRig&) = delete;
    CharacterRig& operator=(const CharacterRig&) = delete;

    // 1 selects the description's battle sprite, another value its menu sprite.
    void SetSpriteKind(int32_t kind) { m_spriteKind = kind; }
    int32_t GetSpriteKind() const { return m_spriteKind; }

    // Starts loading the description document from the path (0, or -1 when no request came back).
    int32_t RequestDescription(const std::string& path);
    // Requests the character's files for the slot (0-63: the shared character slot; negative: the
    // rig's own) under the model-set name: 0.
    int32_t Request(int32_t slot, const std::string& modelSetName);
    // Drops the file requests and the built state: 0.
    int32_t Release();
    // 1 once the files were requested and the description has arrived, else 0.
    int32_t Poll();
    // Marks the rig built: 0, or -1 before its files were requested.
    int32_t Build();
    bool IsBuilt() const { return m_built; }

    // Entry `entry` of the main motion list (the list grows up to it): its motion file and the
    // motion's index in that file, and its finger motion file.
    void SetMotionFile(int32_t entry, int32_t slot, const std::string& path, int32_t motion);
    void SetFingerFile(int32_t entry, const std::string& path);
    const std::vector<RigMotionEntry>& GetMotionEntries() const { return m_motions; }

    CharacterResourceAdapter& GetDescription() { return *m_description; }
    int32_t GetSlotIndex() const { return m_slot; }
    const std::string& GetModelSetName() const { return m_modelSetName; }
    bool AreFilesRequested() const { return m_filesRequested; }

    // The animator's request to reset the secondary motions (set by the form flags, consumed by
    // the animator).
    uint8_t secondaryMotionReset = 0;

    // The posed skeleton of the rig's model instance (not owned; null until the instance is built)
    // and the matrix the character is drawn with.
    SkeletonInstance* skeleton = nullptr;
    Matrix44 drawMatrix = Matrix44::Identity();

private:
    RigMotionEntry* EntryAt(int32_t entry);

    std::unique_ptr<CharacterResourceAdapter> m_description;
    bool m_filesRequested = false;
    bool m_built = false;
    bool m_failureLogged = false;
    std::vector<RigMotionEntry> m_motions;
    int32_t m_slot = -1;
    int32_t m_spriteKind = 1;
    std::string m_modelSetName;
};

} // namespace Vantor::Velk
