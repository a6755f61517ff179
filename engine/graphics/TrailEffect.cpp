#include "engine/graphics/TrailEffect.h"

#include "engine/core/Matrix44.h"

#include <algorithm>
#include <cstring>

namespace Vantor {

namespace {

constexpr float kTrailIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

template <class T> T ReadTrailValue(const uint8_t* bytes) {
    T value;
    std::memcpy(&value, bytes, sizeof(T));
    return value;
}

int32_t ToTrailFixed(float value) {
    return static_cast<int32_t>(value * 65536.0f);
}

} // namespace

TrailPoint* TrailTrack::PointBack(int32_t j) const {
    if (points == nullptr || capacity <= 0) {
        return nullptr;
    }
    const int32_t index = ((ringStart - j) % capacity + capacity) % capacity;
    return &points[index];
}

void CopyTrailPoint(TrailPoint& destination, const TrailPoint& source) {
    TrailForceLink* const own = destination.links;
    destination = source;
    destination.links = own;
}

int32_t TrailEffect::GetTrackCount() const {
    if (resource == nullptr || tracks == nullptr) {
        return 0;
    }
    return std::max<int32_t>(0, ReadTrailValue<int16_t>(resource + kResourceTrackCountOffset));
}

void TrailEffect::SetSpeed(float speed) {
    step = ToTrailFixed(speed);
}

void TrailEffect::SetPosition(const float position[4], int32_t keepPoints) {
    if (keepPoints != 0) {
        float delta[4];
        for (int k = 0; k < 4; ++k) {
            delta[k] = position[k] - localMatrix[12 + k];
        }
        for (int32_t t = 0; t < GetTrackCount(); ++t) {
            const TrailTrack& track = tracks[t];
            for (int32_t j = 0; j < track.pointCount; ++j) {
                if (TrailPoint* point = track.PointBack(j)) {
                    for (int k = 0; k < 4; ++k) {
                        point->centre[k] -= delta[k];
                    }
                }
            }
        }
    }
    std::copy(position, position + 4, localMatrix + 12);
    RecomputeInverse();
}

void TrailEffect::SetTransform(const float matrix[16]) {
    std::copy(matrix, matrix + 16, localMatrix);
    RecomputeInverse();
}

int32_t TrailEffect::GetLength() const {
    int32_t longest = 0;
    for (int32_t t = 0; t < GetTrackCount(); ++t) {
        const uint8_t* descriptor = tracks[t].descriptor;
        if (descriptor == nullptr) {
            continue;
        }
        const int32_t length = ReadTrailValue<int16_t>(descriptor + 160) + ReadTrailValue<int16_t>(descriptor + 94) +
                               ReadTrailValue<int16_t>(descriptor + 90);
        longest = t == 0 ? length : std::max(longest, length);
    }
    return longest;
}

void TrailEffect::GetProviderMatrixA(float out[16], int32_t first, int32_t second) const {
    if (provider != nullptr) {
        provider->GetMatrixA(out, first, second);
    } else {
        std::copy(kTrailIdentity, kTrailIdentity + 16, out);
    }
}

void TrailEffect::GetProviderMatrixB(float out[16], int32_t first, int32_t second) const {
    if (provider != nullptr) {
        provider->GetMatrixB(out, first, second);
    } else {
        std::copy(kTrailIdentity, kTrailIdentity + 16, out);
    }
}

void TrailEffect::GetProviderRotation(float out[4], int32_t first, int32_t second) const {
    if (provider != nullptr) {
        provider->GetRotation(out, first, second);
    } else {
        const float none[4] = {0, 0, 0, 1};
        std::copy(none, none + 4, out);
    }
}

int32_t TrailEffect::IsFinished() const {
    for (int32_t t = 0; t < GetTrackCount(); ++t) {
        if (tracks[t].active != 0 || tracks[t].pointCount > 0) {
            return 0;
        }
    }
    return 1;
}

void TrailEffect::Bind(TrailProvider* boundProvider) {
    provider = boundProvider;
    for (int32_t t = 0; t < GetTrackCount(); ++t) {
        TrailTrack& track = tracks[t];
        const uint8_t* descriptor = track.descriptor;
        if (descriptor == nullptr || provider == nullptr) {
            track.nodeIndex = -1;
            track.active = 0;
            continue;
        }
        const auto* name = reinterpret_cast<const char*>(descriptor + kDescriptorNameOffset);
        const size_t nameLength = strnlen(name, kDescriptorAxisBitsOffset - kDescriptorNameOffset);
        if (bindByName != 0 && nameLength > 0) {
            char bounded[kDescriptorAxisBitsOffset - kDescriptorNameOffset + 1] = {};
            std::memcpy(bounded, name, nameLength);
            track.nodeIndex = provider->FindNode(bounded);
            const uint8_t axes = descriptor[kDescriptorAxisBitsOffset];
            for (int k = 0; k < 3; ++k) {
                if ((axes & (1u << k)) != 0) {
                    track.freeAxes[k] = -1.0f;
                }
            }
            track.flags |= TrailTrack::kBoundByName;
        } else {
            track.nodeIndex = provider->FindNodeFor(descriptor);
        }
        if (track.nodeIndex < 0) {
            track.active = 0;
        }
    }
}

void TrailEffect::Advance(float seconds) {
    const int32_t ticks = ToTrailFixed(seconds);
    for (int32_t t = 0; t < GetTrackCount(); ++t) {
        tracks[t].time += ticks;
    }
}

void TrailEffect::SetTrackEnabled(int32_t track, int32_t on) {
    const int32_t count = GetTrackCount();
    if (track >= count) {
        return;
    }
    const int32_t first = track < 0 ? 0 : track;
    const int32_t last = track < 0 ? count : track + 1;
    for (int32_t t = first; t < last; ++t) {
        if (on != 0) {
            tracks[t].flags &= ~TrailTrack::kDisabled;
        } else {
            tracks[t].flags |= TrailTrack::kDisabled;
        }
    }
}

void TrailEffect::RecomputeInverse() {
    Matrix44 source;
    std::memcpy(&source.m[0][0], localMatrix, sizeof(localMatrix));
    Matrix44 inverse;
    Matrix44::Inverse(inverse, source);
    std::memcpy(inverseMatrix, &inverse.m[0][0], sizeof(inverseMatrix));
}

} // namespace Vantor
