#pragma once
// Builds one call record while a context call runs and appends it when the call returns.
// Layer-internal.

#include "platform/gpu/System.h"

namespace Platform::Gpu::Detail {

class CallRecorder {
public:
    CallRecorder(Call call, ObjectId target) : m_on(Recording()) {
        if (m_on) {
            m_record.call = call;
            m_record.target = target;
        }
    }
    CallRecorder(const CallRecorder&) = delete;
    CallRecorder& operator=(const CallRecorder&) = delete;
    ~CallRecorder() {
        if (m_on) {
            RecordCall(std::move(m_record));
        }
    }

    CallRecorder& Value(int64_t value) {
        if (m_on) {
            m_record.values.push_back(value);
        }
        return *this;
    }
    CallRecorder& Float(float value) {
        if (m_on) {
            m_record.floats.push_back(value);
        }
        return *this;
    }
    CallRecorder& Object(const Gpu::Object* object) {
        if (m_on) {
            m_record.objects.push_back(IdOf(object));
        }
        return *this;
    }
    // The call's answer, or the reason it was ignored.
    Status Result(Status status) {
        m_record.result = status;
        return status;
    }

private:
    bool m_on;
    CallRecord m_record;
};

} // namespace Platform::Gpu::Detail
