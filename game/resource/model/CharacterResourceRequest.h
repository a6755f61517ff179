#pragma once
// The shared request record through which a character model slot loads its description file: the
// file is requested, polled once per frame and, once loaded, read by a CharacterResourceAdapter. A
// description whose root is "BgResourceAdapter" is read again with its opening tags renamed. Main
// thread only.

#include <cstdint>
#include <memory>
#include <string>

namespace Vantor::Velk {

class CharacterResourceAdapter;
class FileHandle;

class CharacterResourceRequest {
public:
    CharacterResourceRequest() = default;
    ~CharacterResourceRequest();
    CharacterResourceRequest(const CharacterResourceRequest&) = delete;
    CharacterResourceRequest& operator=(const CharacterResourceRequest&) = delete;

    // Requests the description file (flags 0x4000), releasing an earlier request and adapter. False
    // when no handle came back.
    bool Request(const std::string& path);
    // 1 when the adapter exists (built now or before); 0 while the file loads; -1 when the file
    // failed or none was requested (the request is released and the failure logged). Owners treat
    // any non-zero result as finished.
    int32_t Poll();
    // Releases a pending file and deletes the adapter (with its own pending XML request).
    void Release();

    CharacterResourceAdapter* GetAdapter() const { return adapter.get(); }

    std::unique_ptr<CharacterResourceAdapter> adapter;
    FileHandle* file = nullptr; // owned

private:
    void ReleaseFile();

    std::string m_path; // of the last request, for the log
};

// Holder of one shared request; the last holder's release releases the request.
class CharacterResourceRequestHolder {
public:
    CharacterResourceRequestHolder();
    virtual ~CharacterResourceRequestHolder();

    std::shared_ptr<CharacterResourceRequest> request;
};

// "<BgResourceAdapter>" opening tags renamed to "<CharacterResourceAdapter>" (closing tags kept).
std::string RenameBgResourceRoot(const std::string& text);

} // namespace Vantor::Velk
