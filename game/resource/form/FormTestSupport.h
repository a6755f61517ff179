#pragma once
// Test support of the form folder: a form loader that parses registered XML texts (at once, or when
// the test delivers them) and a reader of the packets a recording draw context received.

#include "game/resource/form/FormSet.h"
#include "game/resource/timeline/FormResource.h"

#include "engine/graphics/DrawContextTestSupport.h"
#include "engine/graphics/RenderCommand.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Vantor::Velk::TestSupport {

// Installed while it lives. A requested file arrives at once when `immediate`, else on Deliver.
class FormTextLoader : public FormLoader {
public:
    explicit FormTextLoader(bool immediate = true) : m_immediate(immediate) { FormSet::SetLoader(this); }
    ~FormTextLoader() override { FormSet::SetLoader(nullptr); }
    FormTextLoader(const FormTextLoader&) = delete;
    FormTextLoader& operator=(const FormTextLoader&) = delete;

    int32_t Request(FormResource& resource, const std::string& path) override {
        requests.push_back(path);
        m_arrived.erase(&resource);
        m_pending[&resource] = path;
        if (m_immediate) {
            Deliver();
        }
        return 0;
    }
    int32_t Poll(FormResource& resource) override { return m_arrived.count(&resource) != 0 ? 1 : 0; }
    // Parses every pending file that has a text (the others stay pending).
    void Deliver() {
        for (auto it = m_pending.begin(); it != m_pending.end();) {
            const auto text = files.find(it->second);
            if (text == files.end()) {
                ++it;
                continue;
            }
            it->first->Parse(text->second.data(), text->second.size());
            m_arrived[it->first] = true;
            it = m_pending.erase(it);
        }
    }

    std::vector<std::string> requests;
    std::map<std::string, std::string> files;

private:
    bool m_immediate;
    std::map<FormResource*, std::string> m_pending;
    std::map<FormResource*, bool> m_arrived;
};

struct RecordedPacket {
    uint32_t opcode = 0;
    std::vector<uint64_t> words; // header included
};

// The packets written so far, in order.
inline std::vector<RecordedPacket> RecordedPackets(const RecordingDrawContext& recording) {
    std::vector<RecordedPacket> packets;
    const uint64_t* word = recording.packets.data();
    const uint64_t* end = word + recording.Words();
    while (word < end) {
        uint32_t length = PacketLengthOf(word[0]);
        if (PacketOpcodeOf(word[0]) == static_cast<uint32_t>(PacketOpcode::EndBlock)) {
            length = 1; // written in its fixed one-word form
        }
        if (length == 0) {
            break;
        }
        packets.push_back(RecordedPacket{PacketOpcodeOf(word[0]), std::vector<uint64_t>(word, word + length)});
        word += length;
    }
    return packets;
}

inline std::vector<uint32_t> OpcodesOf(const std::vector<RecordedPacket>& packets, std::vector<uint32_t> keep) {
    std::vector<uint32_t> out;
    for (const RecordedPacket& packet : packets) {
        for (const uint32_t op : keep) {
            if (packet.opcode == op) {
                out.push_back(op);
            }
        }
    }
    return out;
}

} // namespace Vantor::Velk::TestSupport
