#pragma once
// The configuration file: the persistent form of the profile as an ini file. A profile path is
// split at its first "/" into section and key ("System/Profile/RootDir" is key "Profile/RootDir"
// of section [System]); a path without "/" uses the whole path as section and key.

#include <cstddef>
#include <cstdint>
#include <string>

namespace Vantor {

class Profile;

// Adapter between the application's profile and its configuration file. Holds the address of
// the application's profile pointer, so it always works on the current profile (not owned).
// Main thread only, like the profile.
class ProfileIni {
public:
    // Profile keys that steer Read; each is read once, before any value is loaded.
    static constexpr const char* kAllowUnknownKey = "System/Profile/AllowUnknownKey";
    static constexpr const char* kForceReadPrivateKey = "System/Profile/ForceReadPrivateKey";

    // First size of the section and key name lists (UTF-16 units); doubled while cut.
    static constexpr uint32_t kInitialListUnits = 1024;
    // Size of the buffer a value is read into (UTF-16 units).
    static constexpr uint32_t kValueUnits = 2048;
    // Longest profile path or value text taken from the file, in bytes; longer ones are cut.
    static constexpr size_t kTextLimit = 1023;

    explicit ProfileIni(Profile* const* profile) : m_profile(profile) {}

    // directory (may be null) followed directly by fileName; an absent or empty fileName is
    // replaced by the program's base name and ".ini". UTF-8 in and out.
    static std::string MakeFilePath(const char* directory, const char* fileName);

    // Loads the file's values into the profile: only declared paths unless AllowUnknownKey reads
    // non-zero, only persistent values unless ForceReadPrivateKey reads non-zero. A missing file
    // loads nothing. Always returns 0.
    int32_t Read(const char* directory, const char* fileName);

    // Creates the folders on the file path and writes every persistent value's text into the
    // file. Keys of non-persistent values that stand in the file are left as they are. Always
    // returns 0.
    int32_t Write(const char* directory, const char* fileName);

private:
    Profile* const* m_profile;
};

} // namespace Vantor
