#include "game/menu/missionedit/JsonSerializable.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include <rapidjson/document.h>

#include "engine/core/Log.h"

namespace Vantor::Velk {

namespace {

// The member or element a Get operation converts, or null.
const rapidjson::Value* FindJsonField(const rapidjson::Value& value, const std::string& key, uint32_t index) {
    if (value.IsArray()) {
        return index < value.Size() ? &value[index] : nullptr;
    }
    if (!value.IsObject()) {
        return nullptr;
    }
    const rapidjson::Value::ConstMemberIterator member =
        value.FindMember(rapidjson::Value(rapidjson::StringRef(key.data(), key.size())));
    return member != value.MemberEnd() ? &member->value : nullptr;
}

// A JSON number as a 32-bit integer: fractions are cut, values outside the int range read 0.
int32_t JsonNumberToInt(const rapidjson::Value& value) {
    if (value.IsInt()) {
        return value.GetInt();
    }
    const double number = value.GetDouble();
    if (!std::isfinite(number) || number < static_cast<double>(std::numeric_limits<int32_t>::min()) ||
        number >= static_cast<double>(std::numeric_limits<int32_t>::max()) + 1.0) {
        LogPrint("json", "number %g is outside the int range; read as 0", number);
        return 0;
    }
    return static_cast<int32_t>(number);
}

// The text up to its first zero character.
std::string JsonTextOf(const rapidjson::Value& value) {
    const char* text = value.GetString();
    return std::string(text, strnlen(text, value.GetStringLength()));
}

} // namespace

bool JsonSerializable::GetBool(const rapidjson::Value& value, std::string key, uint32_t index) const {
    const rapidjson::Value* field = FindJsonField(value, key, index);
    return field != nullptr && ToBool(*field);
}

int32_t JsonSerializable::GetInt(const rapidjson::Value& value, std::string key, uint32_t index) const {
    const rapidjson::Value* field = FindJsonField(value, key, index);
    return field != nullptr ? ToInt(*field) : 0;
}

float JsonSerializable::GetFloat(const rapidjson::Value& value, std::string key, uint32_t index) const {
    const rapidjson::Value* field = FindJsonField(value, key, index);
    return field != nullptr ? ToFloat(*field) : 0.0f;
}

std::string JsonSerializable::GetString(const rapidjson::Value& value, std::string key, uint32_t index) const {
    const rapidjson::Value* field = FindJsonField(value, key, index);
    return field != nullptr ? ToString(*field) : std::string();
}

bool JsonSerializable::ToBool(const rapidjson::Value& value) const {
    if (value.IsTrue()) {
        return true;
    }
    if (value.IsString()) {
        return JsonTextOf(value) == "true";
    }
    if (value.IsNumber()) {
        return JsonNumberToInt(value) != 0;
    }
    return false;
}

int32_t JsonSerializable::ToInt(const rapidjson::Value& value) const {
    if (value.IsNumber()) {
        return JsonNumberToInt(value);
    }
    if (!value.IsString()) {
        return 0;
    }
    const std::string text = JsonTextOf(value);
    char* end = nullptr;
    errno = 0;
    const long number = std::strtol(text.c_str(), &end, 10);
    if (end == text.c_str()) {
        LogPrint("json", "text \"%s\" holds no number; read as 0", text.c_str());
        return 0;
    }
    if (errno == ERANGE || number < std::numeric_limits<int32_t>::min() ||
        number > std::numeric_limits<int32_t>::max()) {
        LogPrint("json", "number in \"%s\" is out of range; read as 0", text.c_str());
        return 0;
    }
    return static_cast<int32_t>(number);
}

float JsonSerializable::ToFloat(const rapidjson::Value& value) const {
    if (value.IsNumber()) {
        return static_cast<float>(JsonNumberToInt(value));
    }
    if (!value.IsString()) {
        return 0.0f;
    }
    const std::string text = JsonTextOf(value);
    char* end = nullptr;
    errno = 0;
    const float number = std::strtof(text.c_str(), &end);
    if (end == text.c_str()) {
        LogPrint("json", "text \"%s\" holds no number; read as 0", text.c_str());
        return 0.0f;
    }
    if (errno == ERANGE && std::isinf(number)) {
        LogPrint("json", "number in \"%s\" is out of range; read as 0", text.c_str());
        return 0.0f;
    }
    return number;
}

std::string JsonSerializable::ToString(const rapidjson::Value& value) const {
    if (value.IsString()) {
        return JsonTextOf(value);
    }
    if (value.IsNumber()) {
        return std::to_string(JsonNumberToInt(value));
    }
    return {};
}

} // namespace Vantor::Velk
