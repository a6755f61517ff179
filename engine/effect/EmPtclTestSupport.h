#pragma once
// Test support of the particle engine tests (header-only): images built with the tools' writer,
// an engine of small pools, and the log texts of the "Ptcl Assert" channel.

#include "engine/core/Log.h"
#include "engine/effect/EmParticle.h"
#include "engine/effect/EmParticleEngine.h"
#include "engine/effect/EmpImage.h"
#include "tools/EmpImageWriter.h"

#include <memory>
#include <string>
#include <vector>

namespace Vantor::Kestra::Testing {

// An image's bytes and its checked view (the view points into the bytes).
struct TestImage {
    std::vector<uint8_t> bytes;
    std::unique_ptr<EmpImage> image;

    explicit TestImage(std::vector<uint8_t> data) : bytes(std::move(data)) {
        image = std::make_unique<EmpImage>(bytes.data(), bytes.size());
    }
    explicit TestImage(const Velk::Tools::EmpImageWriter& writer) : TestImage(writer.Build()) {}
    const EmpImage* get() const { return image.get(); }
};

inline EmEngineDesc SmallDesc() {
    EmEngineDesc desc;
    desc.effectCount = 8;
    desc.runtimeCount = 64;
    desc.instanceCount = 256;
    desc.textureCount = 16;
    desc.fieldCount = 256;
    desc.placementCount = 512;
    return desc;
}

// The texts of the "Ptcl Assert" channel, oldest first.
inline std::vector<std::string> PtclTexts() {
    LogChannel* channel = LogChannelRegistry::GetInstance()->Find(kPtclAssertChannel);
    return channel != nullptr ? channel->Queue().Messages() : std::vector<std::string>{};
}

inline bool PtclLogged(const std::string& text) {
    for (const std::string& message : PtclTexts()) {
        if (message.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

inline void ClearPtclLog() {
    LogChannelRegistry::GetInstance()->ClearAllHistories();
}

// A node of the given kind with a life and the loop flag as asked.
inline Velk::Tools::EmpNode MakeNode(const char* name, uint16_t kind, uint16_t life) {
    Velk::Tools::EmpNode node;
    node.name = name;
    node.kind = kind;
    node.lifeBase = life;
    return node;
}

} // namespace Vantor::Kestra::Testing
