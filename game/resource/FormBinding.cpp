#include "game/resource/FormBinding.h"

#include "engine/graphics/RenderManager.h"
#include "engine/graphics/RenderTargetTable.h"
#include "game/resource/model/CharacterResourceHolder.h"

namespace Vantor::Velk {

FormBinding::FormBinding() = default;

FormBinding::FormBinding(const FormBinding& other) : m_values(other.m_values) {
    for (const auto& model : other.m_models) {
        if (model != nullptr) {
            AttachModel(*model);
        }
    }
}

FormBinding& FormBinding::operator=(const FormBinding& other) {
    if (&other != this) {
        FormBinding copy(other);
        m_values = copy.m_values;
        m_models.swap(copy.m_models);
    }
    return *this;
}

FormBinding::~FormBinding() {
    for (int32_t slot = kSlotCount - 1; slot >= 0; --slot) {
        m_models[static_cast<size_t>(slot)].reset();
    }
}

std::unique_ptr<FormBinding> FormBinding::Copy(const FormBinding& other) {
    return std::make_unique<FormBinding>(other);
}

std::string FormBinding::AttachModel(const CharacterResourceHolder& model) {
    const std::string name = model.GetName();
    bool matched = false;
    for (int32_t slot = 0; slot < kSlotCount; ++slot) {
        if (m_values.names[static_cast<size_t>(slot)] != name) {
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

FormBinding* FormBindingSet::Get(int32_t row, int32_t index) {
    if (row < 0 || row >= kRows || index < 0 || index >= kPerRow) {
        return nullptr;
    }
    return m_rows[static_cast<size_t>(row)][static_cast<size_t>(index)].Get();
}

const FormBinding* FormBindingSet::Get(int32_t row, int32_t index) const {
    return const_cast<FormBindingSet*>(this)->Get(row, index);
}

FormBindingHolder FormBindingSet::HolderOf(const FormBinding& binding) {
    FormBindingHolder holder;
    *holder.Get() = binding;
    return holder;
}

FormBindingSetHolder FormBindingSetHolder::Create() {
    FormBindingSetHolder holder;
    holder.m_set = std::make_unique<FormBindingSet>();
    return holder;
}

FormBindingSetHolder::FormBindingSetHolder(const FormBindingSetHolder& other)
    : m_set(other.m_set != nullptr ? std::make_unique<FormBindingSet>(*other.m_set) : nullptr) {}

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
