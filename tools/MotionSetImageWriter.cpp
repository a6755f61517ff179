#include "tools/MotionSetImageWriter.h"

#include "tools/ImageBuffer.h"

namespace Velk::Tools {

namespace {

uint32_t WriteChannel(ImageBuffer& out, const MotionSetMotion& motion, const MotionSetChannel& channel) {
    const uint32_t at = out.Reserve(16);
    const size_t keys = channel.frames.size();
    out.Put<uint8_t>(at, channel.type);
    out.Put<uint32_t>(at + 4, static_cast<uint32_t>(keys));
    const size_t width = motion.keyWidth == 0 ? 1 : motion.keyWidth == 1 ? 2 : 4;
    const uint32_t frames = out.Reserve(width * keys, 4);
    for (size_t k = 0; k < keys; ++k) {
        const uint32_t to = frames + static_cast<uint32_t>(width * k);
        if (width == 1) {
            out.Put<uint8_t>(to, static_cast<uint8_t>(channel.frames[k]));
        } else if (width == 2) {
            out.Put<uint16_t>(to, static_cast<uint16_t>(channel.frames[k]));
        } else {
            out.Put<int32_t>(to, channel.frames[k]);
        }
    }
    out.Put<uint32_t>(at + 8, frames - at);
    uint32_t values = 0;
    if (motion.format == 0) {
        values = out.Reserve(4 * channel.bytes.size(), 4);
        for (size_t k = 0; k < channel.bytes.size(); ++k) {
            out.PutBytes(values + 4 * static_cast<uint32_t>(k), channel.bytes[k].data(), 4);
        }
    } else if (motion.format == 1) {
        values = out.Reserve(8 * channel.halves.size(), 4);
        for (size_t k = 0; k < channel.halves.size(); ++k) {
            out.PutBytes(values + 8 * static_cast<uint32_t>(k), channel.halves[k].data(), 8);
        }
    } else {
        values = out.Reserve(16 * channel.values.size(), 16);
        for (size_t k = 0; k < channel.values.size(); ++k) {
            out.PutBytes(values + 16 * static_cast<uint32_t>(k), channel.values[k].data(), 16);
        }
    }
    out.Put<uint32_t>(at + 12, values - at);
    return at;
}

uint32_t WriteMotion(ImageBuffer& out, const MotionSetMotion& motion) {
    const uint32_t record = out.Reserve(16);
    out.Put<uint16_t>(record, motion.tag);
    out.Put<uint8_t>(record + 2, motion.keyWidth);
    out.Put<uint8_t>(record + 3, motion.format);
    out.Put<uint32_t>(record + 4, motion.frameCount);
    out.Put<uint32_t>(record + 8, static_cast<uint32_t>(motion.tracks.size()));
    const uint32_t table = out.Reserve(4 * motion.tracks.size(), 4);
    out.Put<uint32_t>(record + 12, table - record);
    for (size_t t = 0; t < motion.tracks.size(); ++t) {
        const MotionSetTrack& spec = motion.tracks[t];
        const uint32_t track = out.Reserve(8);
        out.Put<uint32_t>(table + 4 * static_cast<uint32_t>(t), track - record);
        out.Put<uint16_t>(track, spec.node);
        out.Put<uint16_t>(track + 2, static_cast<uint16_t>(spec.channels.size()));
        const uint32_t channels = out.Reserve(4 * spec.channels.size(), 4);
        out.Put<uint32_t>(track + 4, channels - track);
        for (size_t c = 0; c < spec.channels.size(); ++c) {
            const uint32_t channel = WriteChannel(out, motion, spec.channels[c]);
            out.Put<uint32_t>(channels + 4 * static_cast<uint32_t>(c), channel - track);
        }
    }
    return record;
}

} // namespace

std::vector<uint8_t> MotionSetImageWriter::Write() const {
    ImageBuffer out;
    out.Reserve(0x20);
    out.Put<uint8_t>(0x10, kind);
    out.Put<uint8_t>(0x11, vectorsPerNode);
    out.Put<uint16_t>(0x12, static_cast<uint16_t>(motions.size()));
    const uint32_t block = out.Reserve(36);
    out.Put<uint32_t>(0x14, block);
    const auto n = static_cast<uint16_t>(nodes.size());
    out.Put<uint16_t>(block, n);
    out.Put<int16_t>(block + 2, tag);
    out.Put<uint32_t>(block + 28, identifiers[0]);
    out.Put<uint32_t>(block + 32, identifiers[1]);
    const uint32_t names = out.Reserve(4 * size_t{n}, 4);
    out.Put<uint32_t>(block + 8, names - block);
    for (size_t i = 0; i < nodes.size(); ++i) {
        if (nodes[i].name.empty()) {
            continue;
        }
        const uint32_t text = out.Reserve(nodes[i].name.size() + 1, 1);
        out.PutBytes(text, nodes[i].name.data(), nodes[i].name.size());
        out.Put<uint32_t>(names + 4 * static_cast<uint32_t>(i), text - block);
    }
    if (restPose) {
        const uint32_t rest = out.Reserve(48 * size_t{n});
        out.Put<uint32_t>(block + 12, rest - block);
        for (size_t i = 0; i < nodes.size(); ++i) {
            out.PutBytes(rest + 48 * static_cast<uint32_t>(i), nodes[i].rest.data(), 48);
        }
    }
    if (mirrorTable) {
        const uint32_t mirror = out.Reserve(8 * size_t{n}, 4);
        out.Put<uint32_t>(block + 24, mirror - block);
        for (size_t i = 0; i < nodes.size(); ++i) {
            out.Put<uint32_t>(mirror + 8 * static_cast<uint32_t>(i), nodes[i].mirrorFlags);
            out.Put<int16_t>(mirror + 8 * static_cast<uint32_t>(i) + 4, nodes[i].mirrorTarget);
        }
    }
    const uint32_t table = out.Reserve(4 * motions.size(), 4);
    out.Put<uint32_t>(0x18, table);
    for (size_t m = 0; m < motions.size(); ++m) {
        if (motions[m].has_value()) {
            out.Put<uint32_t>(table + 4 * static_cast<uint32_t>(m), WriteMotion(out, *motions[m]));
        }
    }
    return out.Finish();
}

} // namespace Velk::Tools
