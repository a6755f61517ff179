#include "engine/effect/EmPtclUtil.h"

#include "engine/core/Log.h"

namespace Vantor::Kestra {

void PtclAssert(const char* source, int line) {
    LogPrint(kPtclAssertChannel, "File(%s) : %d", source, line);
}

void EmPtclList::Append(EmPtclLink* link) {
    if (link == nullptr) {
        PtclAssert(PtclSource::kUtil, 349);
        return;
    }
    InsertBefore(&m_head, link);
}

void EmPtclList::InsertBefore(EmPtclLink* before, EmPtclLink* link) {
    link->next = before;
    link->prev = before->prev;
    before->prev->next = link;
    before->prev = link;
    ++m_count;
}

void EmPtclList::Unlink(EmPtclLink* link) {
    if (m_count == 0) {
        PtclAssert(PtclSource::kUtil, 370);
        return;
    }
    if (link == &m_head || link == nullptr) {
        PtclAssert(PtclSource::kUtil, 371);
        return;
    }
    link->prev->next = link->next;
    link->next->prev = link->prev;
    link->next = nullptr;
    link->prev = nullptr;
    --m_count;
}

EmPtclLink* EmPtclList::UnlinkAndNext(EmPtclLink* link) {
    if (m_count == 0) {
        PtclAssert(PtclSource::kUtil, 358);
        return &m_head;
    }
    if (link == &m_head || link == nullptr) {
        PtclAssert(PtclSource::kUtil, 361);
        return &m_head;
    }
    EmPtclLink* next = link->next;
    link->prev->next = link->next;
    link->next->prev = link->prev;
    link->next = nullptr;
    link->prev = nullptr;
    --m_count;
    return next;
}

void EmPtclList::Swap(EmPtclLink* a, EmPtclLink* b) {
    if (a == b) {
        return;
    }
    // Exchange through a placeholder so that neighbouring elements are handled alike.
    EmPtclLink placeholder;
    EmPtclLink* aPrev = a->prev;
    // Put the placeholder where a was.
    placeholder.next = a->next;
    placeholder.prev = aPrev;
    aPrev->next = &placeholder;
    a->next->prev = &placeholder;
    // Put a where b was.
    a->next = b->next;
    a->prev = b->prev;
    b->prev->next = a;
    b->next->prev = a;
    // Put b where the placeholder is.
    b->next = placeholder.next;
    b->prev = placeholder.prev;
    placeholder.prev->next = b;
    placeholder.next->prev = b;
}

bool EmPtclList::Contains(const EmPtclLink* link) const {
    for (const EmPtclLink* at = m_head.next; at != &m_head; at = at->next) {
        if (at == link) {
            return true;
        }
    }
    return false;
}

} // namespace Vantor::Kestra
