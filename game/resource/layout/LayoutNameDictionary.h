#pragma once
// The table of the names of the 2D layouts: per package group the names of its layout files by index,
// and per layout file the names of its scenes by index. RegisterLayoutNames fills it when the game root
// creates its managers; the game looks nothing up in it (layout files are addressed by sprite sheet and
// index, scenes by index or by the names stored inside the layout files, which may differ from these
// upper-case tags). One global instance while it exists. Main thread only.

#include "engine/core/Heap.h"

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>

namespace Vantor::Velk {

class LayoutNameDictionary : public HeapObject {
public:
    // Names by index; the indices of one key run from 0 without gaps.
    using IndexedNames = std::map<int32_t, std::string>;
    using NameMap = std::unordered_map<std::string, IndexedNames>;

    LayoutNameDictionary() = default;
    virtual ~LayoutNameDictionary() = default;
    LayoutNameDictionary(const LayoutNameDictionary&) = delete;
    LayoutNameDictionary& operator=(const LayoutNameDictionary&) = delete;

    // The global instance, or null.
    static LayoutNameDictionary* GetInstance();
    // Deletes the global instance (when there is one) and clears it.
    static void DeleteInstance();

    // Layout file name -> scene names.
    NameMap sceneNames;
    // Package group name -> layout file names.
    NameMap layoutFiles;

private:
    friend void RegisterLayoutNames();
    static void SetInstance(LayoutNameDictionary* dictionary);
};

// Creates the global dictionary when there is none (nothing is registered when that allocation fails),
// then registers every package group's layout file names and every layout file's scene names, each key
// counting from index 0. A second call registers the same names at the same indices again.
void RegisterLayoutNames();

} // namespace Vantor::Velk
