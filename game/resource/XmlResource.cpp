#include "game/resource/XmlResource.h"

#include "game/resource/ArchiveFile.h"
#include "game/resource/CpkBinderManager.h"
#include "game/resource/FileHandle.h"
#include "game/resource/FileLoader.h"
#include "game/resource/ResourcePath.h"

#include "engine/core/Heap.h"
#include "engine/core/Log.h"

#include <rapidxml/rapidxml.hpp>

#include <cstring>
#include <exception>
#include <new>

namespace Vantor::Velk {

namespace {

constexpr const char* kXmlResourceLogChannel = "Resource";

// Further pool blocks of the document come from the engine heap.
void* AllocatePoolBlock(std::size_t size) {
    void* block = Allocate(size, 16, 0, -1, 0);
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    return block;
}

void FreePoolBlock(void* block) {
    Free(block);
}

// The path with its last three characters replaced by "xml".
std::string XmlSibling(const std::string& path) {
    const size_t keep = path.size() < 3 ? 0 : path.size() - 3;
    return path.substr(0, keep) + "xml";
}

} // namespace

void XmlResource::DocumentDeleter::operator()(XmlDocument* document) const {
    delete document;
}

XmlResource::XmlResource() : m_document(new XmlDocument) {
    m_document->set_allocator(&AllocatePoolBlock, &FreePoolBlock);
}

XmlResource::~XmlResource() {
    CancelLoad();
}

int32_t XmlResource::RequestLoad(const std::string& path) {
    CancelLoad();
    const std::string requested = XmlSibling(path);
    m_request.reset(FileLoader::GetInstance().Request(requested.c_str(), kFileRequestFlags, nullptr, 0, 0));
    if (!m_request) {
        return kXmlLoadFailed;
    }
    m_path = path;
    return 0;
}

int32_t XmlResource::PollLoad() {
    if (!m_request) {
        return 1;
    }
    const int32_t state = m_request->GetState();
    if (state == static_cast<int32_t>(FileState::Loading)) {
        return 0;
    }
    if (state == static_cast<int32_t>(FileState::Loaded)) {
        const int64_t size = m_request->GetSize();
        Parse(m_request->GetData(), size < 0 ? 0 : static_cast<uint64_t>(size));
    } else {
        // Failed (or a request that can never finish): the load ends as failed.
        const char* requested = m_request->GetPath();
        LogPrint(kXmlResourceLogChannel, "XML file %s failed to load (error %d)", requested ? requested : m_path.c_str(),
                   m_request->GetError());
        m_lastResult = kXmlLoadFailed;
    }
    CancelLoad();
    return 1;
}

int32_t XmlResource::LoadFile(const std::string& path) {
    CancelLoad();
    std::unique_ptr<FileHandle> handle(FileHandle::Create());
    if (!handle) {
        m_lastResult = kXmlLoadFailed;
        return m_lastResult;
    }
    if (handle->OpenSync(path.c_str(), kFileRequestFlags, nullptr, 0) != 1) {
        m_lastResult = kXmlFileUnreadable;
        return m_lastResult;
    }
    userValue = 0;
    const int64_t size = handle->GetSize();
    const int32_t result = Parse(handle->GetData(), size < 0 ? 0 : static_cast<uint64_t>(size));
    if (result == 0) {
        m_path = path;
    }
    return result;
}

int32_t XmlResource::LoadSync(const std::string& path) {
    ResourcePath split;
    if (split.Split(path) == 0) {
        m_lastResult = kXmlLoadFailed;
        return m_lastResult;
    }
    std::string directory;
    std::string baseName;
    split.GetDirectory(&directory);
    split.GetBaseName(&baseName);
    int32_t result = LoadFile(directory + baseName + ".xml");
    if (result != 0) {
        result = LoadFile(directory + baseName + ".frm");
    }
    return result;
}

int32_t XmlResource::Parse(const void* bytes, uint64_t length) {
    auto* copy = static_cast<char*>(Allocate(length + 1, 16, 0, -1, 0));
    if (copy == nullptr) {
        LogPrint(kXmlResourceLogChannel, "XML file %s: no memory for %llu bytes", m_path.c_str(),
                   static_cast<unsigned long long>(length));
        m_lastResult = kXmlLoadFailed;
        return m_lastResult;
    }
    if (length != 0) {
        std::memcpy(copy, bytes, static_cast<size_t>(length));
    }
    copy[length] = '\0';

    int32_t result = kXmlLoadFailed;
    try {
        m_document->clear();
        m_document->parse<0>(copy);
        result = ReadDocument(*m_document);
    } catch (const rapidxml::parse_error& error) {
        LogPrint(kXmlResourceLogChannel, "XML file %s: parse error: %s", m_path.c_str(), error.what());
    } catch (const std::exception& error) {
        LogPrint(kXmlResourceLogChannel, "XML file %s: %s", m_path.c_str(), error.what());
    }
    // The document points into the copy: drop it with the copy.
    m_document->clear();
    Free(copy);
    m_lastResult = result;
    return result;
}

void XmlResource::CancelLoad() {
    if (m_request) {
        FileLoader::GetInstance().Release(m_request.get());
        m_request.reset();
    }
}

void XmlResource::Assign(const XmlResource& other) {
    if (m_request) {
        if (m_request->GetState() == static_cast<int32_t>(FileState::Loaded)) {
            const int64_t size = m_request->GetSize();
            Parse(m_request->GetData(), size < 0 ? 0 : static_cast<uint64_t>(size));
        } else {
            const std::string pending = m_path;
            LoadSync(pending);
        }
        CancelLoad();
    }
    userValue = other.userValue;
    userFlag = other.userFlag;
    m_path = other.m_path;
}

} // namespace Vantor::Velk
