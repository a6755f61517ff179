#pragma once
// Base of the objects that play one line of a form. The base answers the queries below with
// nothing or a zero value; the track classes of the line types override what they support.
// Main thread only.

#include "game/resource/layout/FrameTime.h"

#include <cstdint>
#include <string>

namespace Vantor {
struct Matrix44;
} // namespace Vantor

namespace Vantor::Velk {

class FormResource;

class TimelineTrack {
public:
    TimelineTrack() = default;
    TimelineTrack(const TimelineTrack&) = delete;
    TimelineTrack& operator=(const TimelineTrack&) = delete;
    virtual ~TimelineTrack();

    // The track's value at its current frame; a zero frame in the base.
    virtual void GetValue(FrameTime& out, int32_t index, const FormResource* resource, int32_t subIndex);
    // Sets the track's colour from three 8-bit channels; nothing in the base.
    virtual void SetColor(uint8_t red, uint8_t green, uint8_t blue);
    // Writes the world matrix of the named node for key into matrix when the track knows it;
    // leaves matrix alone in the base.
    virtual void GetAttachMatrix(Matrix44& matrix, int32_t key, int32_t subKey, const std::string& name);
    // Signals the track to resynchronise its restart; nothing in the base.
    virtual void EnableRestartSync();
};

} // namespace Vantor::Velk
