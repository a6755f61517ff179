#include "platform/gpu/Object.h"

#include "platform/gpu/System.h"

namespace Platform::Gpu {

namespace {

constexpr uint64_t kOutsideMask = 0xFFFFFFFFull;
constexpr uint64_t kOneHold = 1ull << 32;

} // namespace

Object::Object(ObjectKind kind) : m_kind(kind), m_id(Detail::NewObjectId()) {
    Detail::CountObject(kind, +1);
}

Object::~Object() {
    Detail::CountObject(m_kind, -1);
}

uint32_t Object::AddRef() {
    return static_cast<uint32_t>((m_counts.fetch_add(1) + 1) & kOutsideMask);
}

uint32_t Object::Release() {
    if ((m_counts.load() & kOutsideMask) == 0) {
        return 0; // released more often than referenced: ignored rather than corrupting the count
    }
    // Keep the object alive through the hook below with a temporary inside reference.
    m_counts.fetch_add(kOneHold);
    const uint64_t after = m_counts.fetch_sub(1) - 1;
    const uint32_t outside = static_cast<uint32_t>(after & kOutsideMask);
    if (outside == 0) {
        OnOutsideReleased();
    }
    DropHold();
    return outside;
}

bool Object::TryAddRef() {
    uint64_t counts = m_counts.load();
    while (counts != 0) {
        if (m_counts.compare_exchange_weak(counts, counts + 1)) {
            return true;
        }
    }
    return false;
}

uint32_t Object::OutsideCount() const {
    return static_cast<uint32_t>(m_counts.load() & kOutsideMask);
}

void Object::AddHold() {
    m_counts.fetch_add(kOneHold);
}

void Object::DropHold() {
    if (m_counts.fetch_sub(kOneHold) == kOneHold) {
        delete this;
    }
}

struct ObjectAccess {
    static uint32_t Outside(const Object* object) { return object ? object->OutsideCount() : 0; }
};

namespace Harness {

uint32_t OutsideReferences(const Object* object) {
    return ObjectAccess::Outside(object);
}

} // namespace Harness

} // namespace Platform::Gpu
