#pragma once
// Character bindings of scene forms. A form's tracks name a character slot of a binding instead of
// a concrete character; a scene fills a binding set (two rows of four bindings) with the characters
// taking part (names, four values, the object each slot stands for, and an owned model) and hands
// it to the form player, which keeps its own deep copy. Copies never share bindings or models. Also
// the render-target pair of the mission select scenes and the base of the scene-form flag
// handlers. Main thread only.

#include "game/resource/layout/FrameTime.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace Vantor::Kestra {
class EmDrawContext;
} // namespace Vantor::Kestra

namespace Vantor::Velk {

class CharacterResourceHolder;
class FlagInfo;
class FormBindingSet;
struct FormMergeRecord;

class FormBinding {
public:
    static constexpr int32_t kSlotCount = 8;

    // The binding's values: names, the four value arrays and the subjects (not owned). CopyValues
    // moves exactly these, never the models.
    struct Values {
        std::array<std::string, kSlotCount> names;
        std::array<int32_t, kSlotCount> first{};
        std::array<int32_t, kSlotCount> second{};
        std::array<int32_t, kSlotCount> third{};
        std::array<int32_t, kSlotCount> fourth{};
        std::array<void*, kSlotCount> subjects{};
    };

    FormBinding();
    // A copy of the names and values; each model of `other` attached to the copy (AttachModel).
    FormBinding(const FormBinding& other);
    // Unless both are the same: the names, values and models of a copy of `other`.
    FormBinding& operator=(const FormBinding& other);
    virtual ~FormBinding();

    static std::unique_ptr<FormBinding> Copy(const FormBinding& other);
    // Overwrites the names and values.
    void CopyValues(const Values& values) { m_values = values; }
    const Values& GetValues() const { return m_values; }
    Values& GetValues() { return m_values; }
    // For every slot named as the model's resource (an empty name for a model without one): the
    // slot's model replaced by a deep copy. Returns the name when a slot matched, else "".
    std::string AttachModel(const CharacterResourceHolder& model);
    CharacterResourceHolder* GetModel(int32_t slot) const;

private:
    Values m_values;
    std::array<std::unique_ptr<CharacterResourceHolder>, kSlotCount> m_models;
};

// Owns one binding (a new empty one when made); a copied or assigned holder owns a deep copy.
class FormBindingHolder {
public:
    FormBindingHolder();
    // A holder without a binding copies to a holder without one.
    FormBindingHolder(const FormBindingHolder& other);
    // Unless both are the same: a copy of the other's binding replaces this one's.
    FormBindingHolder& operator=(const FormBindingHolder& other);
    ~FormBindingHolder();

    // CopyValues into the binding: 0, or -1 without a binding.
    int32_t SetValues(const FormBinding::Values& values);
    FormBinding* Get() const { return m_binding.get(); }
    // Drops the binding (the holder then holds none).
    void Reset() { m_binding.reset(); }

private:
    std::unique_ptr<FormBinding> m_binding;
};

class FormBindingSet {
public:
    static constexpr int32_t kRows = 2;
    static constexpr int32_t kPerRow = 4;

    FormBindingSet() = default; // eight new empty bindings
    FormBindingSet(const FormBindingSet& other) = default; // deep: every holder copies its binding
    FormBindingSet& operator=(const FormBindingSet& other) = default;
    virtual ~FormBindingSet() = default;

    // A new set of eight empty bindings.
    static std::unique_ptr<FormBindingSet> Create() { return std::make_unique<FormBindingSet>(); }
    // Deep copy of other (nothing when both are the same object).
    void Assign(const FormBindingSet& other) {
        if (&other != this) {
            m_rows = other.m_rows;
        }
    }
    // Binding n (0-3) of row r (0-1); null outside (or for a holder without a binding).
    FormBinding* Get(int32_t row, int32_t index);
    const FormBinding* Get(int32_t row, int32_t index) const;
    // The holder of binding n of row r (both in range).
    FormBindingHolder& At(int32_t row, int32_t index) { return m_rows[static_cast<size_t>(row)][static_cast<size_t>(index)]; }
    const FormBindingHolder& At(int32_t row, int32_t index) const {
        return m_rows[static_cast<size_t>(row)][static_cast<size_t>(index)];
    }
    // Copies the binding into holder 0 of row 0 (row 1).
    void SetFirstOfRow0(const FormBinding& binding) { m_rows[0][0] = HolderOf(binding); }
    void SetFirstOfRow1(const FormBinding& binding) { m_rows[1][0] = HolderOf(binding); }

private:
    static FormBindingHolder HolderOf(const FormBinding& binding);

    std::array<std::array<FormBindingHolder, kPerRow>, kRows> m_rows;
};

// Owns one set; passed by value, every copy deep. A holder without a set copies to an empty holder.
class FormBindingSetHolder {
public:
    // A holder owning a new set.
    static FormBindingSetHolder Create();

    FormBindingSetHolder() = default; // no set
    FormBindingSetHolder(const FormBindingSetHolder& other);
    FormBindingSetHolder& operator=(const FormBindingSetHolder& other);
    FormBindingSetHolder(FormBindingSetHolder&&) noexcept = default;
    FormBindingSetHolder& operator=(FormBindingSetHolder&&) noexcept = default;
    ~FormBindingSetHolder();

    // The binding assigned (deep copy) to holder 0 of row 0 / row 1: 0, or -5 without a set.
    int32_t SetFirstOfRow0(const FormBindingHolder& binding);
    int32_t SetFirstOfRow1(const FormBindingHolder& binding);

    FormBindingSet* Get() const { return m_set.get(); }

private:
    std::unique_ptr<FormBindingSet> m_set;
};

// The colour and depth render targets (1280 x 720) of the mission select scenes.
struct SceneRenderTargets {
    uint32_t colour = 0xFFFFFFFFu;
    uint32_t depth = 0xFFFFFFFFu;
};

// Through the render manager's render-target table: a sampleable colour target (format 0) and a
// depth target (kind 3, format 7); a handle that could not be made is -1.
void CreateSceneRenderTargets(SceneRenderTargets& out);

// The base of the flag handlers that scene forms register by name. A Flag line's track calls a
// handler with the four text parameters of its key (Param1 first): OnBind and SetBindings once per
// key when it binds, Update then Fire on every update inside the key, OnDraw on every draw inside
// it, OnUnbind once per key when it is unbound. Main thread only.
class FormFlagHandler {
public:
    using Params = std::array<std::string, 4>;

    virtual ~FormFlagHandler() = default;
    // With 0 when the handler is registered / when the registry is cleared.
    virtual void Initialize(int32_t value) = 0;
    virtual void Finalize(int32_t value) = 0;
    virtual void OnBind(const Params& params) = 0;
    virtual void Fire(const Params& params) = 0;
    virtual void OnDraw(Kestra::EmDrawContext& context, const Params& params) = 0;
    virtual void OnUnbind(const Params& params) = 0;
    // The key under which a key's merge record is saved at its first frame; empty: no merge.
    virtual std::string GetMergeKey(const FlagInfo& /*info*/) { return std::string(); }
    virtual void SaveMerge(const FlagInfo& /*info*/, const FormMergeRecord& /*record*/) {}
    virtual void Update(const Params& /*params*/, FrameTime /*frame*/) {}
    // The bindings of the form whose Flag line bound a key of this handler last.
    virtual void SetBindings(const FormBindingSet& /*bindings*/) {}
};

} // namespace Vantor::Velk
