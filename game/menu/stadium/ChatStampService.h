#pragma once
// The chat stamp service of the online stadium: the stamps a player may send, by stamp id. Created by
// the game root. Main thread only.

#include <cstddef>
#include <cstdint>
#include <set>

namespace Vantor::Velk {

class ChatStampService {
public:
    ChatStampService();
    ~ChatStampService();
    ChatStampService(const ChatStampService&) = delete;
    ChatStampService& operator=(const ChatStampService&) = delete;

    static ChatStampService* GetInstance();

    void Allow(int32_t stampId) { m_stamps.insert(stampId); }
    bool IsAllowed(int32_t stampId) const { return m_stamps.count(stampId) != 0; }
    // Back to no stamps (the game system's session reset).
    void Reset() { m_stamps.clear(); }

private:
    std::set<int32_t> m_stamps;
};

} // namespace Vantor::Velk
