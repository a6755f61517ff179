#pragma once
// The configuration tree ("profile"): typed values addressed by byte-string paths such as
// "System/Windows/TitleName". Not thread-safe: used from the main thread.

#include "engine/core/Heap.h"

#include <cstdint>
#include <map>
#include <string>

namespace Vantor {

// Kind codes of the four value kinds.
enum class ProfileKind : int32_t { String = 0, Integer = 1, Real = 2, Enumeration = 3 };

// The abstract value interface. Every value the profile hands out is a ProfileString (or one of
// its three subclasses), so GetText and SetText are available on every value as well.
class ProfileValue : public HeapObject {
public:
    virtual ~ProfileValue() = default;
    virtual ProfileKind GetKind() const = 0;
    // Returns a pointer into the value's own storage, valid until the value is next set or destroyed.
    virtual const char* GetString() const = 0;
    virtual int64_t GetInteger() const = 0;
    virtual double GetReal() const = 0;
    virtual void SetString(const char* text) = 0;
    virtual void SetInteger(int64_t value) = 0;
    virtual void SetReal(double value) = 0;
    virtual void AddEnumName(const char* name, const char* text) = 0;
    virtual void AddEnumName(const char* name, int64_t value) = 0;
    virtual bool IsPersistent() const = 0;
    virtual void SetPersistent() = 0;
    virtual void ClearPersistent() = 0;
};

// Kind 0, and the base of the other kinds: the text is the only storage of the current setting.
class ProfileString : public ProfileValue {
public:
    ProfileKind GetKind() const override { return ProfileKind::String; }
    const char* GetString() const override;
    int64_t GetInteger() const override;
    double GetReal() const override;
    void SetString(const char* text) override;
    void SetInteger(int64_t value) override;
    void SetReal(double value) override;
    void AddEnumName(const char* name, const char* text) override;
    void AddEnumName(const char* name, int64_t value) override;
    bool IsPersistent() const override { return m_persistent != 0; }
    void SetPersistent() override { m_persistent = 1; }
    void ClearPersistent() override { m_persistent = 0; }

    // The raw text as the configuration file stores it (for an enumeration: the selected name).
    virtual const char* GetText() const;
    // Loads a raw text: integers and reals parse and clamp it (a null text reads as 0).
    virtual void SetText(const char* text);

protected:
    std::string m_text;
    int32_t m_persistent = 0;
};

// Kind 1: decimal text, clamped into [minimum, maximum] when set as a number.
class ProfileInteger : public ProfileString {
public:
    ProfileInteger(int64_t minimum, int64_t maximum) : m_minimum(minimum), m_maximum(maximum) {}
    ProfileKind GetKind() const override { return ProfileKind::Integer; }
    void SetInteger(int64_t value) override;
    void SetText(const char* text) override;
    int64_t GetMinimum() const { return m_minimum; }
    int64_t GetMaximum() const { return m_maximum; }

private:
    int64_t m_minimum;
    int64_t m_maximum;
};

// Kind 2: "%f" text, clamped into [minimum, maximum] when set as a number.
class ProfileReal : public ProfileString {
public:
    ProfileReal(double minimum, double maximum) : m_minimum(minimum), m_maximum(maximum) {}
    ProfileKind GetKind() const override { return ProfileKind::Real; }
    void SetReal(double value) override;
    void SetText(const char* text) override;
    double GetMinimum() const { return m_minimum; }
    double GetMaximum() const { return m_maximum; }

private:
    double m_minimum;
    double m_maximum;
};

// Kind 3: the text is the selected name; the map gives each name its text.
class ProfileEnumeration : public ProfileString {
public:
    ProfileKind GetKind() const override { return ProfileKind::Enumeration; }
    const char* GetString() const override;
    int64_t GetInteger() const override;
    double GetReal() const override;
    void AddEnumName(const char* name, const char* text) override;
    void AddEnumName(const char* name, int64_t value) override;
    const std::map<std::string, std::string>& GetNames() const { return m_names; }

private:
    std::map<std::string, std::string> m_names;
};

// The ordered map from path to value. Paths are compared byte by byte (case-sensitive). The
// profile owns its values; a create operation on an existing path destroys the old value.
class Profile : public HeapObject {
public:
    using Map = std::map<std::string, ProfileString*>;

    Profile() = default;
    ~Profile();
    Profile(const Profile&) = delete;
    Profile& operator=(const Profile&) = delete;

    // The value at the path; an absent path first gets an empty, non-persistent string value.
    ProfileString* Get(const char* path);
    bool Contains(const char* path) const;

    // The create operations never fail visibly: when the value cannot be allocated they return
    // the profile's fallback string value and leave the map unchanged.
    ProfileString* CreateString(const char* path);
    ProfileString* CreateInteger(const char* path, int64_t minimum, int64_t maximum);
    ProfileString* CreateReal(const char* path, double minimum, double maximum);
    ProfileString* CreateEnumeration(const char* path);

    // Takes ownership of value; replaces (and destroys) an existing entry. Returns value.
    ProfileString* Insert(const char* path, ProfileString* value);

    // The entries in path order (byte-wise).
    const Map& Entries() const { return m_map; }

    ProfileString* GetFallback() { return &m_fallback; }

private:
    Map m_map;
    ProfileString m_fallback;
};

// Same meaning as Profile::Get, through the application's pointer to the profile.
ProfileString* ProfileGet(Profile* const* profile, const char* path);

} // namespace Vantor
