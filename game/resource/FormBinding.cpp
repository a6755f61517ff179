#include "game/resource/FormBinding.h"

#include "engine/graphics/RenderManager.h"
#include "engine/graphics/RenderTargetTable.h"
#include "game/resource/model/CharacterResourceHolder.h"

namespace Vantor::Velk {

FormBinding::FormBinding() = default;

FormBinding::~FormBinding() {
    for (int32_t slot = kSlotCount - 1; slot >= 0; --slot) {
        m_models[static_cast<size_t>(slot)].reset();
    }
}

std::unique_ptr<FormBinding> FormBinding::Copy(const FormBinding& other) {
    auto copy = std::make_unique<FormBinding>();
    copy->values = other.values;
    for (const auto& model : other.m_models) {
        if (model != nullptr) {
            copy->AttachModel(*model);
        }
    }
    return copy;
}

std::string FormBinding::AttachModel(const CharacterResourceHolder& model) {
    const std::string name = model.GetName();
    bool matched = false;
    for (int32_t slot = 0; slot < kSlotCount; ++slot) {
        if (values.names[static_cast<size_t>(slot)] != name) {
            continue;
        }
        auto holder = std::make_unique<CharacterResourceHolder>();
        holder->Assign(model);
        m_models[static_cast<size_t>(slot)] = std::move(holder);
        matched = true;
    }
    return matched ? name : std::string();
}

CharacterResourceHolder* FormBinding::GetModel(int32_t slot) const {
    return slot >= 0 && slot < kSlotCount ? m_models[static_cast<size_t>(slot)].get() : nullptr;
}

FormBindingHolder::FormBindingHolder() : m_binding(std::make_unique<FormBinding>()) {}

FormBindingHolder::FormBindingHolder(const FormBindingHolder& other)
    : m_binding(other.m_binding != nullptr ? FormBinding::Copy(*other.m_binding) : nullptr) {}

FormBindingHolder& FormBindingHolder::operator=(const FormBindingHolder& other) {
    if (&other != this) {
        m_binding = other.m_binding != nullptr ? FormBinding::Copy(*other.m_binding) : nullptr;
    }
    return *this;
}

FormBindingHolder::~FormBindingHolder() = default;

int32_t FormBindingHolder::SetValues(const FormBinding::Values& values) {
    if (m_binding == nullptr) {
        return -1;
    }
    m_binding->CopyValues(values);
    return 0;
}

FormBindingSetHolder FormBindingSetHolder::Create() {
    FormBindingSetHolder holder;
    holder.m_set = std::make_unique<FormBindingSet>();
    return holder;
}

FormBindingSetHolder::FormBindingSetHolder(const FormBindingSetHolder& other) {
    if (other.m_set != nullptr) {
        m_set = std::make_unique<FormBindingSet>();
        for (int32_t row = 0; row < FormBindingSet::kRows; ++row) {
            for (int32_t i = 0; i < FormBindingSet::kPerRow; ++i) {
                m_set->At(row, i) = other.m_set->At(row, i);
            }
        }
    }
}

FormBindingSetHolder& FormBindingSetHolder::operator=(const FormBindingSetHolder& other) {
    if (&other != this) {
        FormBindingSetHolder copy(other);
        m_set = std::move(copy.m_set);
    }
    return *this;
}

FormBindingSetHolder::~FormBindingSetHolder() = default;

int32_t FormBindingSetHolder::SetFirstOfRow0(const FormBindingHolder& binding) {
    if (m_set == nullptr) {
        return -5;
    }
    m_set->At(0, 0) = binding;
    return 0;
}

int32_t FormBindingSetHolder::SetFirstOfRow1(const FormBindingHolder& binding) {
    if (m_set == nullptr) {
        return -5;
    }
    m_set->At(1, 0) = binding;
    return 0;
}

void CreateSceneRenderTargets(SceneRenderTargets& out) {
    out.colour = GpuHandle::kNone;
    out.depth = GpuHandle::kNone;
    RenderTargetTable* table = RenderManager::GetInstance().GetRenderTargetTable();
    if (table == nullptr) {
        return;
    }
    RenderTargetDescription colour;
    colour.kind = RenderTargetKind::kColor;
    colour.formatIndex = 0;
    colour.sizeMode = 0;
    colour.width = 1280;
    colour.height = 720;
    out.colour = table->Create(colour);
    RenderTargetDescription depth = colour;
    depth.kind = RenderTargetKind::kMultisampledDepth;
    depth.formatIndex = 7;
    out.depth = table->Create(depth);
}

} // namespace Vantor::Velk
