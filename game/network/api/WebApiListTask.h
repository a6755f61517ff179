#pragma once
// The base of the server API tasks whose answer is a list: a WebApiTask with its items in arrival order.
// T is a shared reference to a record (items compare by the record they point to) or a text (compared
// by content). Reset also empties the list (only when the task is done). Main thread only.

#include "game/network/api/WebApiTask.h"

#include <cstddef>
#include <functional>
#include <list>
#include <memory>
#include <stdexcept>
#include <type_traits>

namespace Vantor::Network {

namespace WebApiListDetail {

template <class T> struct IsSharedPtr : std::false_type {};
template <class R> struct IsSharedPtr<std::shared_ptr<R>> : std::true_type {};

// Items compare by the record a shared reference points to (two empty references are equal).
template <class T> bool SameItem(const T& a, const T& b) {
    if constexpr (IsSharedPtr<T>::value) {
        if (a == nullptr || b == nullptr) {
            return a == b;
        }
        return *a == *b;
    } else {
        return a == b;
    }
}

} // namespace WebApiListDetail

template <class T> class WebApiListTask : public WebApiTask {
public:
    using Items = std::list<T>;
    using Iterator = typename Items::iterator;
    using ReverseIterator = typename Items::reverse_iterator;

    virtual Iterator Begin() { return m_items.begin(); }
    virtual Iterator End() { return m_items.end(); }
    virtual ReverseIterator RBegin() { return m_items.rbegin(); }
    virtual ReverseIterator REnd() { return m_items.rend(); }
    virtual bool IsEmpty() const { return m_items.empty(); }
    virtual size_t Size() const { return m_items.size(); }
    // Stable merge sort by the comparison.
    virtual void Sort(const std::function<bool(const T&, const T&)>& less) { m_items.sort(less); }
    virtual void PushBack(T&& item) { m_items.push_back(std::move(item)); }
    virtual void PushBackCopy(const T& item) { m_items.push_back(item); }
    // Removes every item equal to the given one.
    virtual void Remove(const T& item) {
        m_items.remove_if([&item](const T& other) { return WebApiListDetail::SameItem(item, other); });
    }
    virtual void RemoveIf(const std::function<bool(const T&)>& predicate) { m_items.remove_if(predicate); }
    virtual const T& ItemAtConst(size_t position) const {
        if (position >= m_items.size()) {
            throw std::out_of_range("out of range");
        }
        auto it = m_items.begin();
        std::advance(it, static_cast<std::ptrdiff_t>(position));
        return *it;
    }
    // The item at the 0-based position; throws "out of range" at or past Size.
    virtual T& ItemAt(size_t position) {
        return const_cast<T&>(static_cast<const WebApiListTask&>(*this).ItemAtConst(position));
    }
    // Appends items known locally before a request posts; nothing in the base.
    virtual void AppendLocal() {}

    void Reset() override {
        if (IsDone() == 0) {
            return;
        }
        WebApiTask::Reset();
        m_items.clear();
    }

protected:
    Items m_items;
};

} // namespace Vantor::Network
