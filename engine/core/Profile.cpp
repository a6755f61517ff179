#include "engine/core/Profile.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>

namespace Vantor {

namespace {

// Base-10 integer read with saturation at the 64-bit limits; empty or null text reads as 0.
int64_t ReadInteger(const char* text) {
    if (text == nullptr) {
        return 0;
    }
    return std::strtoll(text, nullptr, 10);
}

double ReadReal(const char* text) {
    if (text == nullptr) {
        return 0.0;
    }
    return std::strtod(text, nullptr);
}

std::string IntegerText(int64_t value) {
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return std::string(buffer, result.ptr);
}

// The "%f" form: fixed point with six digits after the point.
std::string RealText(double value) {
    char buffer[64];
    const int length = std::snprintf(buffer, sizeof(buffer), "%f", value);
    if (length < 0) {
        return std::string();
    }
    if (static_cast<size_t>(length) < sizeof(buffer)) {
        return std::string(buffer, static_cast<size_t>(length));
    }
    // Very large magnitudes need up to 309 digits before the point.
    std::string text(static_cast<size_t>(length) + 1, '\0');
    std::snprintf(text.data(), text.size(), "%f", value);
    text.resize(static_cast<size_t>(length));
    return text;
}

} // namespace

// ---- ProfileString ----------------------------------------------------------------------------

const char* ProfileString::GetString() const {
    return m_text.c_str();
}

int64_t ProfileString::GetInteger() const {
    return ReadInteger(m_text.c_str());
}

double ProfileString::GetReal() const {
    return ReadReal(m_text.c_str());
}

void ProfileString::SetString(const char* text) {
    m_text = text != nullptr ? text : "";
}

void ProfileString::SetInteger(int64_t value) {
    m_text = IntegerText(value);
}

void ProfileString::SetReal(double value) {
    m_text = RealText(value);
}

void ProfileString::AddEnumName(const char* name, const char* text) {
    (void)name;
    (void)text;
}

void ProfileString::AddEnumName(const char* name, int64_t value) {
    (void)name;
    (void)value;
}

const char* ProfileString::GetText() const {
    return m_text.c_str();
}

void ProfileString::SetText(const char* text) {
    m_text = text != nullptr ? text : "";
}

// ---- ProfileInteger ---------------------------------------------------------------------------

void ProfileInteger::SetInteger(int64_t value) {
    if (value < m_minimum) {
        value = m_minimum;
    }
    if (value > m_maximum) {
        value = m_maximum;
    }
    m_text = IntegerText(value);
}

void ProfileInteger::SetText(const char* text) {
    ProfileInteger::SetInteger(ReadInteger(text));
}

// ---- ProfileReal ------------------------------------------------------------------------------

void ProfileReal::SetReal(double value) {
    // The larger of minimum and value, then the smaller of that and maximum; written so that a
    // NaN passes the first step and ends at the maximum.
    const double atLeastMinimum = m_minimum > value ? m_minimum : value;
    const double clamped = atLeastMinimum < m_maximum ? atLeastMinimum : m_maximum;
    m_text = RealText(clamped);
}

void ProfileReal::SetText(const char* text) {
    ProfileReal::SetReal(ReadReal(text));
}

// ---- ProfileEnumeration -----------------------------------------------------------------------

const char* ProfileEnumeration::GetString() const {
    const auto found = m_names.find(m_text);
    return found != m_names.end() ? found->second.c_str() : "";
}

int64_t ProfileEnumeration::GetInteger() const {
    const auto found = m_names.find(m_text);
    return found != m_names.end() ? ReadInteger(found->second.c_str()) : 0;
}

double ProfileEnumeration::GetReal() const {
    const auto found = m_names.find(m_text);
    return found != m_names.end() ? ReadReal(found->second.c_str()) : 0.0;
}

void ProfileEnumeration::AddEnumName(const char* name, const char* text) {
    m_names[name != nullptr ? name : ""] = text != nullptr ? text : "";
}

void ProfileEnumeration::AddEnumName(const char* name, int64_t value) {
    m_names[name != nullptr ? name : ""] = IntegerText(value);
}

// ---- Profile ----------------------------------------------------------------------------------

Profile::~Profile() {
    for (auto& entry : m_map) {
        delete entry.second;
        entry.second = nullptr;
    }
}

ProfileString* Profile::Get(const char* path) {
    if (!Contains(path)) {
        return CreateString(path);
    }
    return m_map.find(path)->second;
}

bool Profile::Contains(const char* path) const {
    return m_map.find(path) != m_map.end();
}

ProfileString* Profile::CreateString(const char* path) {
    auto* value = new ProfileString;
    if (value == nullptr) {
        return &m_fallback;
    }
    return Insert(path, value);
}

ProfileString* Profile::CreateInteger(const char* path, int64_t minimum, int64_t maximum) {
    auto* value = new ProfileInteger(minimum, maximum);
    if (value == nullptr) {
        return &m_fallback;
    }
    return Insert(path, value);
}

ProfileString* Profile::CreateReal(const char* path, double minimum, double maximum) {
    auto* value = new ProfileReal(minimum, maximum);
    if (value == nullptr) {
        return &m_fallback;
    }
    return Insert(path, value);
}

ProfileString* Profile::CreateEnumeration(const char* path) {
    auto* value = new ProfileEnumeration;
    if (value == nullptr) {
        return &m_fallback;
    }
    return Insert(path, value);
}

ProfileString* Profile::Insert(const char* path, ProfileString* value) {
    const auto found = m_map.find(path);
    if (found != m_map.end()) {
        if (found->second == value) {
            return value;
        }
        delete found->second;
        m_map.erase(found);
    }
    m_map.emplace(path, value);
    return value;
}

ProfileString* ProfileGet(Profile* const* profile, const char* path) {
    return (*profile)->Get(path);
}

} // namespace Vantor
