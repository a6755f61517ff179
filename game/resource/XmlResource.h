#pragma once
// Base of the XML-driven loaders: fetches one XML file through the file-request service
// (asynchronously or at once), parses it into a document it owns and hands the document to the
// derived class's ReadDocument. Main thread only.

#include <cstdint>
#include <memory>
#include <string>

namespace rapidxml {
template <class Ch> class xml_document;
template <class Ch> class xml_node;
} // namespace rapidxml

namespace Vantor::Velk {

class FileHandle;

using XmlDocument = rapidxml::xml_document<char>;
using XmlNode = rapidxml::xml_node<char>;

// Results of the loads.
constexpr int32_t kXmlLoadFailed = -1;     // no handle, a failed request, or a parse/read error
constexpr int32_t kXmlFileUnreadable = -4; // the file could not be read synchronously

class XmlResource {
public:
    XmlResource();
    virtual ~XmlResource();
    XmlResource(const XmlResource&) = delete;
    XmlResource& operator=(const XmlResource&) = delete;

    // Load hook taking two values; without behaviour in the base.
    virtual void OnReserved(int32_t /*first*/, int32_t /*second*/) {}
    // Walks the document and fills the derived data; 0 for success. The document's names and
    // values are valid only during the call: copy everything that is kept. An exception thrown
    // from here (an element reader's bad_lexical_cast) is caught by Parse.
    virtual int32_t ReadDocument(XmlDocument& document) = 0;
    // Status of the derived data; the base never calls it.
    virtual int32_t GetStatus() { return 0; }

    // Cancels any pending request, then requests the path with its last three characters replaced
    // by "xml" (flags 0x4000) and remembers the path as given. 0 when requested, -1 when no
    // handle came back.
    int32_t RequestLoad(const std::string& path);
    // 1 when no request is pending or the pending one has finished, 0 while it is still loading.
    // A loaded request is parsed (its result goes to LastResult) and released; a failed one is
    // released with LastResult -1 and ReadDocument is not called.
    int32_t PollLoad();
    // Cancels any pending request and reads the file at once. On success clears the first user
    // value, parses, and when the result is 0 remembers the path. Results: ReadDocument's result;
    // -1 for a parse error (or no handle); -4 when the file could not be read.
    int32_t LoadFile(const std::string& path);
    // Splits the path into folder and base name; loads folder + base + ".xml", and when that gives
    // a non-zero result folder + base + ".frm". -1 when the path cannot be split.
    int32_t LoadSync(const std::string& path);
    // Copies the bytes (plus a terminating zero) into a buffer of the engine heap, parses them
    // with RapidXML's default flags into the document and calls ReadDocument. A parse error or an
    // exception from ReadDocument is logged and gives -1. The result is also kept in LastResult.
    int32_t Parse(const void* bytes, uint64_t length);
    // Releases and destroys the pending request, if any.
    void CancelLoad();
    // Finishes a pending request of this object (parses a loaded one; otherwise loads the
    // remembered path with LoadSync), then copies the two user values and the path from other.
    // The document and the derived data are not copied.
    void Assign(const XmlResource& other);

    // The path of the last successful load or of the pending request.
    const std::string& GetPath() const { return m_path; }
    bool IsLoadPending() const { return m_request != nullptr; }
    // Result of the last finished load or parse (0 before any).
    int32_t LastResult() const { return m_lastResult; }

    // Values for the derived classes, both 0 at construction; the first is cleared by LoadFile.
    int32_t userValue = 0;
    int32_t userFlag = 0;

private:
    struct DocumentDeleter {
        void operator()(XmlDocument* document) const;
    };

    std::unique_ptr<XmlDocument, DocumentDeleter> m_document;
    std::string m_path;
    std::unique_ptr<FileHandle> m_request;
    int32_t m_lastResult = 0;
};

} // namespace Vantor::Velk
