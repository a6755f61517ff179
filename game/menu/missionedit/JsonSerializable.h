#pragma once
// Base of every record filled from the game server's JSON answers. A record reads each of its fields
// by member name from a JSON object, or by position from a JSON array, through the typed Get
// operations; the conversions depend only on the JSON type of the value. Records copy every value
// and keep no reference to the document.

#include <cstdint>
#include <string>

#include <rapidjson/fwd.h>

namespace Vantor::Velk {

class JsonSerializable {
public:
    virtual ~JsonSerializable() = default;

    // Sets every field to its default.
    virtual void Clear() = 0;
    // Fills the record from an object or an array.
    virtual void ReadJson(const rapidjson::Value& value) = 0;

    // Member `key` of an object, or element `index` of an array, converted; false, 0, 0.0 or empty when
    // there is no such member or element, or when value is neither an object nor an array.
    bool GetBool(const rapidjson::Value& value, std::string key, uint32_t index) const;
    int32_t GetInt(const rapidjson::Value& value, std::string key, uint32_t index) const;
    float GetFloat(const rapidjson::Value& value, std::string key, uint32_t index) const;
    std::string GetString(const rapidjson::Value& value, std::string key, uint32_t index) const;

    // True for the literal true, the exact text "true" and a non-zero number.
    bool ToBool(const rapidjson::Value& value) const;
    // A number through its 32-bit integer value (a fraction is cut; a value outside the int range
    // reads 0, logged); a text through its leading decimal number (0, logged, when it holds none or
    // one out of range); 0 otherwise.
    int32_t ToInt(const rapidjson::Value& value) const;
    // A number through its 32-bit integer value; a text through its leading floating-point number (0,
    // logged, when it holds none or one out of range); 0 otherwise.
    float ToFloat(const rapidjson::Value& value) const;
    // A text up to its first zero character; a number as the decimal text of its integer value; empty
    // otherwise.
    std::string ToString(const rapidjson::Value& value) const;
};

} // namespace Vantor::Velk
