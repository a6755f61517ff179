#pragma once
// Test support shared by every module's tests (header-only; production code does not use it):
// looks for a text in the messages a log channel's queue holds.

#include "engine/core/Log.h"
#include "engine/core/LogMessageQueue.h"

#include <string>

namespace Vantor::Testing {

// True when a message of the named channel contains the text; false when the channel does not exist.
inline bool LogHas(const char* channelName, const std::string& text) {
    LogChannel* channel = LogChannelRegistry::GetInstance()->Find(channelName);
    if (channel == nullptr) {
        return false;
    }
    for (const std::string& message : channel->Queue().Messages()) {
        if (message.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// The number of messages of the named channel that contain the text; 0 when the channel does not exist.
inline int LogCount(const char* channelName, const std::string& text) {
    LogChannel* channel = LogChannelRegistry::GetInstance()->Find(channelName);
    if (channel == nullptr) {
        return 0;
    }
    int count = 0;
    for (const std::string& message : channel->Queue().Messages()) {
        if (message.find(text) != std::string::npos) {
            ++count;
        }
    }
    return count;
}

} // namespace Vantor::Testing
