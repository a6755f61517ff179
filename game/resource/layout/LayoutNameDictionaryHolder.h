#pragma once
// The game root's owner of the layout name dictionary: one global instance while it exists; its
// destruction deletes the dictionary when it still exists. Main thread only.

namespace Vantor::Velk {

class LayoutNameDictionaryHolder {
public:
    LayoutNameDictionaryHolder();
    // Deletes the dictionary (when one exists) and clears the global dictionary and holder instances.
    virtual ~LayoutNameDictionaryHolder();
    LayoutNameDictionaryHolder(const LayoutNameDictionaryHolder&) = delete;
    LayoutNameDictionaryHolder& operator=(const LayoutNameDictionaryHolder&) = delete;

    // The global instance, or null.
    static LayoutNameDictionaryHolder* GetInstance();
};

} // namespace Vantor::Velk
