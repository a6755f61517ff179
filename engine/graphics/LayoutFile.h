#pragma once
// The 2D layout file (".ems"): a little-endian image read in place. A header names a table of scene
// records (the node tree of the layout: each scene has child links and at most one drawable node
// record) and a table of node records (animated rectangles with keyframed tracks in blocks A-E).
// Every offset counts from the start of the file. CheckLayoutFile validates a whole image once;
// readers that run after a successful check may follow offsets without further tests.

#include <cstddef>
#include <cstdint>
#include <string>

namespace Vantor::LayoutFile {

#pragma pack(push, 1)
struct Header {
    uint8_t magic[8];
    uint16_t version;      // bit 15 set: major bits 11-14, minor bits 6-10; else major = low 4 bits
    uint16_t minorVersion; // only when bit 15 of version is clear (low 5 bits)
    int32_t sceneCount;
    uint32_t reserved0;
    uint32_t sceneTable; // sceneCount 32-bit offsets
    int32_t nodeCount;
    uint32_t nodeTable; // nodeCount 32-bit offsets
};
static_assert(sizeof(Header) == 0x20);

struct SceneRecord {
    uint32_t flags;
    uint32_t firstChild; // ChildLink offset, 0 = none
    uint32_t reserved0[2];
    uint32_t node; // NodeRecord offset, 0 = no drawable
    uint32_t reserved1[3];
    char name[32]; // NUL-terminated within the 32 bytes
};
static_assert(sizeof(SceneRecord) == 0x40);

struct ChildLink {
    uint32_t reserved0[2];
    uint32_t next; // next ChildLink offset, 0 = last
    uint32_t reserved1[2];
    int32_t childScene;
};
static_assert(sizeof(ChildLink) == 0x18);

struct NodeRecord {
    uint32_t flags;
    uint32_t blockA; // own transform: tracks 0 (position) and 1 (scale and rotation)
    uint32_t blockB; // colour and texture: tracks 2 and 3
    uint32_t blockC; // transform for children: tracks 4, 5, 6
    uint32_t blockD; // draw effect: track 7
    uint32_t blockE; // extra record: track 8
    int32_t nodeIndex; // the record's own index in the node table
    uint32_t reserved0;
    int32_t length; // frames
    float rect[4];  // left, top, right, bottom
    char name[32];
};
static_assert(sizeof(NodeRecord) == 0x54);

// One track inside a block: key count and length (frames), key and value array offsets.
struct TrackHeader {
    int16_t count;
    int16_t length;
};
static_assert(sizeof(TrackHeader) == 4);

struct TrackArrays {
    uint32_t keys;
    uint32_t values;
};
static_assert(sizeof(TrackArrays) == 8);

// Blocks A and B: flags (bit 1 loops the first listed track, bit 0 the second), then the second
// track's header, the first track's header, a gap, the second track's arrays, the first's arrays.
struct TwoTrackBlock {
    uint32_t flags;
    TrackHeader second; // block A: track 1, block B: track 3
    TrackHeader first;  // block A: track 0, block B: track 2
    uint32_t reserved0;
    TrackArrays secondArrays;
    TrackArrays firstArrays;
};
static_assert(sizeof(TwoTrackBlock) == 0x20);

struct ChildBlock {
    uint32_t flags;
    TrackHeader track5;
    TrackHeader track4;
    TrackHeader track6;
    uint32_t reserved0[2];
    TrackArrays track5Arrays;
    TrackArrays track4Arrays;
    TrackArrays track6Arrays;
};
static_assert(sizeof(ChildBlock) == 0x30);

struct SingleTrackBlock {
    uint32_t flags;
    TrackHeader track;
    TrackArrays arrays;
};
static_assert(sizeof(SingleTrackBlock) == 0x10);

struct Key {
    int16_t frame;
    uint16_t interpolation; // 0 step, 1 linear, 2 Catmull-Rom
};
static_assert(sizeof(Key) == 4);

struct PositionValue {
    float x, y, z, w;
    uint8_t stepOnly[16];
};
static_assert(sizeof(PositionValue) == 32);

struct ScaleValue {
    float positionScaleX, positionScaleY, sizeScaleX, sizeScaleY, angle;
    float unused[3];
};
static_assert(sizeof(ScaleValue) == 32);
#pragma pack(pop)

constexpr uint32_t kValueBytes = 32;
constexpr uint32_t kExtraValueBytes = 48;
constexpr uint32_t kCornerBytes = 64;
constexpr uint32_t kTrackCount = 9;

// Major and minor version of a checked file.
void GetVersion(const uint8_t* file, int32_t& major, int32_t& minor);
// True when the file carries corner colour records after its colour values.
bool HasCornerColours(const uint8_t* file);

// Validates the whole image: header, tables, every scene (names ended within 32 bytes, child links
// in the file, child indexes in range, no scene reached twice in its own tree), every node record
// (index and table entry agreeing, blocks inside the file, at least one key per present track, key
// and value arrays inside the file). False with a reason on the first fault.
bool CheckLayoutFile(const uint8_t* data, size_t size, std::string* reason);

// Accessors for checked files.
inline const Header* GetHeader(const uint8_t* file) {
    return reinterpret_cast<const Header*>(file);
}
const SceneRecord* GetScene(const uint8_t* file, int32_t index);
const NodeRecord* GetNode(const uint8_t* file, int32_t index);
template <typename T>
const T* At(const uint8_t* file, uint32_t offset) {
    return offset != 0 ? reinterpret_cast<const T*>(file + offset) : nullptr;
}

} // namespace Vantor::LayoutFile
