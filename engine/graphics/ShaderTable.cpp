#include "engine/graphics/ShaderTable.h"

#include "engine/graphics/GpuObject.h"

#include <cstring>

namespace Vantor {

ShaderTable::~ShaderTable() {
    ClearTable();
}

void ShaderTable::Initialize() {
    ClearTable();
    m_entries.reserve(m_initialCapacity);
    m_builtInCount = GetCount();
}

void ShaderTable::ClearTable() {
    for (std::unique_ptr<ShaderEntry>& entry : m_entries) {
        if (entry->shader != nullptr) {
            entry->shader->Release();
            entry->shader = nullptr;
        }
    }
    m_entries.clear();
    m_builtInCount = -1;
}

int32_t ShaderTable::AddEntry(GpuObject* shader, const char* name, uint32_t inputFlags) {
    if (name == nullptr) {
        return -4;
    }
    auto entry = std::make_unique<ShaderEntry>();
    entry->shader = shader;
    entry->inputFlags = inputFlags;
    size_t length = 0;
    while (length < ShaderEntry::kNameLength - 1 && name[length] != '\0' && name[length] != '.') {
        entry->name[length] = name[length];
        ++length;
    }
    if (m_entries.size() == m_entries.capacity()) {
        m_entries.reserve(m_entries.empty() ? m_initialCapacity : m_entries.capacity() * 2);
    }
    m_entries.push_back(std::move(entry));
    return 0;
}

int32_t ShaderTable::Find(const char* name) const {
    if (name == nullptr) {
        return -1;
    }
    for (size_t i = m_entries.size(); i-- > 0;) {
        if (std::strncmp(m_entries[i]->name, name, ShaderEntry::kNameLength) == 0) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

const ShaderEntry* ShaderTable::GetEntry(int32_t index) const {
    return index >= 0 && index < GetCount() ? m_entries[static_cast<size_t>(index)].get() : nullptr;
}

VertexShaderTable& VertexShaderTable::GetInstance() {
    static VertexShaderTable instance;
    return instance;
}

PixelShaderTable& PixelShaderTable::GetInstance() {
    static PixelShaderTable instance;
    return instance;
}

} // namespace Vantor
