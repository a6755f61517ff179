#pragma once
// Splits a resource path into directory, file name and base name. Only the backslash separates
// folders here; "/" is an ordinary character (the platform maps separators at the system call).

#include <memory>
#include <string>
#include <string_view>

namespace Vantor::Velk {

class ResourcePath {
public:
    // Longest drive, folder, base name or extension that Split accepts.
    static constexpr size_t kMaxComponentLength = 255;
    // Longest path OpenForm accepts.
    static constexpr size_t kMaxFormPathLength = 255;

    ResourcePath() = default;
    virtual ~ResourcePath() = default;
    ResourcePath(const ResourcePath&) = delete;
    ResourcePath& operator=(const ResourcePath&) = delete;

    // Deletes the three strings.
    virtual void Clear();

    // Splits the path into drive (up to and including the first ":"), folder (up to and including
    // the last "\"), base name (up to the last ".") and extension. 1 when the base name is not
    // empty: directory = drive + folder, file name = base name + "." + extension. 0 when the base
    // name is empty or a component is longer than kMaxComponentLength; the strings then stay as
    // they were.
    virtual int32_t Split(std::string_view path);

    // Copy the string into *out when it is set; *out is left alone otherwise. GetBaseName copies
    // only when the file name is set.
    virtual void GetDirectory(std::string* out) const;
    virtual void GetFileName(std::string* out) const;
    virtual void GetBaseName(std::string* out) const;

    // Whether a form's file exists. A path containing ".frm" is tested as its ".xml" sibling
    // ("/" turned into "\", split, rebuilt as directory + base name + ".xml"); 0 when it cannot be
    // split or is longer than kMaxFormPathLength. Any other path is tested as it is. Opens nothing.
    static int32_t OpenForm(std::string_view path);

    bool HasDirectory() const { return m_directory != nullptr; }
    bool HasFileName() const { return m_fileName != nullptr; }

private:
    std::unique_ptr<std::string> m_directory;
    std::unique_ptr<std::string> m_fileName;
    std::unique_ptr<std::string> m_baseName;
};

} // namespace Vantor::Velk
