#pragma once
// Little-endian field access in wire buffers and the user-id list helpers of the peer code.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace Vantor::System::SteamNetwork {

template <class T> T ReadWire(const uint8_t* at) {
    T value{};
    std::memcpy(&value, at, sizeof(T));
    return value;
}

template <class T> void WriteWire(uint8_t* at, T value) {
    std::memcpy(at, &value, sizeof(T));
}

inline bool ContainsUser(const std::vector<uint64_t>& list, uint64_t user) {
    return std::find(list.begin(), list.end(), user) != list.end();
}

inline void RemoveUser(std::vector<uint64_t>& list, uint64_t user) {
    list.erase(std::remove(list.begin(), list.end(), user), list.end());
}

} // namespace Vantor::System::SteamNetwork
