#pragma once
// Process-wide state of the gpu layer shared by its objects: configuration, injected failures,
// the clock of timestamp queries and the logs. Used only inside the layer; tests reach it through
// Harness.h.

#include "platform/gpu/Harness.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace Platform::Gpu::Detail {

void CountObject(ObjectKind kind, int delta);
ObjectId NewObjectId();

// The injected status for the next call of the kind, or Ok when none is pending.
Status TakeFault(Harness::Fault fault);

std::vector<AdapterConfig> Adapters();
FeatureLevel SoftwareFeatureLevel();
uint32_t MultisampleQualityLevels(uint32_t sampleCount);
// The support bits the harness set for a format; false when it set none.
bool FormatSupportOverride(Format format, uint32_t* support);
// Counts one creation call of a state object of the kind (new or shared).
void CountCreationCall(ObjectKind kind);
std::pair<uint32_t, uint32_t> DefaultWindowSize();
Status NextPresentResult();
Status DeviceRemovedReason();
// The clock for a timestamp read; it then moves on by the harness step.
uint64_t GpuTimestamp();
uint64_t TimestampFrequency();
bool TimestampDisjoint();
uint32_t QueryDelay();

// True while calls are recorded; callers skip building records otherwise.
bool Recording();
// Appends records and gives each the next sequence number.
void RecordCall(CallRecord record);
void RecordDraw(CallRecord call, DrawRecord draw);
void RecordPresent(CallRecord call, PresentRecord present);

} // namespace Platform::Gpu::Detail
