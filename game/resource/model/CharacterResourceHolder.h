#pragma once
// An owning handle of one character description (a CharacterResourceAdapter): scenes hand character
// models around through it, and copies are deep. Main thread only.

#include <memory>
#include <string>

namespace Vantor::Velk {

class CharacterResourceAdapter;

class CharacterResourceHolder {
public:
    // Holds a new, empty adapter.
    CharacterResourceHolder();
    ~CharacterResourceHolder();
    CharacterResourceHolder(const CharacterResourceHolder&) = delete;
    CharacterResourceHolder& operator=(const CharacterResourceHolder&) = delete;

    // Replaces the held adapter by a deep copy of the other's (nothing when both are the same).
    void Assign(const CharacterResourceHolder& other);
    // The name of the held description ("" without one).
    std::string GetName() const;

    CharacterResourceAdapter* Get() const { return m_adapter.get(); }

private:
    std::unique_ptr<CharacterResourceAdapter> m_adapter;
};

} // namespace Vantor::Velk
