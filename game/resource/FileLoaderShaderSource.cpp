#include "game/resource/FileLoaderShaderSource.h"

#include "game/resource/CpkBinderManager.h"
#include "game/resource/FileHandle.h"
#include "game/resource/FileLoader.h"

namespace Vantor::Velk {

namespace {

class FileLoaderShaderRequest : public ShaderFileRequest {
public:
    explicit FileLoaderShaderRequest(FileHandle* handle) : m_handle(handle) {}
    ~FileLoaderShaderRequest() override { m_handle->Destroy(); }
    int32_t GetState() override { return m_handle->GetState(); }
    const uint8_t* GetData() const override { return static_cast<const uint8_t*>(m_handle->GetData()); }
    size_t GetSize() const override {
        const int64_t size = m_handle->GetSize();
        return size > 0 ? static_cast<size_t>(size) : 0;
    }

private:
    FileHandle* m_handle; // owned
};

} // namespace

FileLoaderShaderSource& FileLoaderShaderSource::GetInstance() {
    static FileLoaderShaderSource source;
    return source;
}

std::unique_ptr<ShaderFileRequest> FileLoaderShaderSource::Request(const char* path) {
    FileHandle* handle = FileLoader::GetInstance().Request(path, kFileRequestFlags, nullptr, 0, 0);
    if (handle == nullptr) {
        return nullptr;
    }
    return std::make_unique<FileLoaderShaderRequest>(handle);
}

} // namespace Vantor::Velk
