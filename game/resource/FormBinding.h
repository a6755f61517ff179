#pragma once
// Character bindings of scene forms. A form's tracks name a character slot of a binding instead of
// a concrete character; a scene fills a binding set with the characters taking part and hands it
// to the form player, which keeps its own deep copy. Copies never share bindings. Main thread only.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace Vantor::Velk {

class FormBinding {
public:
    static constexpr int32_t kSlotCount = 8;

    // The binding's values: names, the four value arrays and the subjects (not owned).
    struct Values {
        std::array<std::string, kSlotCount> names;
        std::array<int32_t, kSlotCount> first{};
        std::array<int32_t, kSlotCount> second{};
        std::array<int32_t, kSlotCount> third{};
        std::array<int32_t, kSlotCount> fourth{};
        std::array<void*, kSlotCount> subjects{};
    };

    FormBinding() = default;
    FormBinding(const FormBinding& other) = default;
    FormBinding& operator=(const FormBinding& other) = default;
    virtual ~FormBinding() = default;

    // Overwrites the names and values.
    void CopyValues(const Values& values) { m_values = values; }
    const Values& GetValues() const { return m_values; }
    Values& GetValues() { return m_values; }

private:
    Values m_values;
};

class FormBindingSet {
public:
    static constexpr int32_t kRows = 2;
    static constexpr int32_t kPerRow = 4;

    FormBindingSet() = default;
    FormBindingSet(const FormBindingSet& other) = default;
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
    // Binding n (0-3) of row r (0-1); null outside.
    FormBinding* Get(int32_t row, int32_t index);
    const FormBinding* Get(int32_t row, int32_t index) const;
    // Copies the binding into holder 0 of row 0 (row 1).
    void SetFirstOfRow0(const FormBinding& binding) { m_rows[0][0] = binding; }
    void SetFirstOfRow1(const FormBinding& binding) { m_rows[1][0] = binding; }

private:
    std::array<std::array<FormBinding, kPerRow>, kRows> m_rows;
};

inline FormBinding* FormBindingSet::Get(int32_t row, int32_t index) {
    if (row < 0 || row >= kRows || index < 0 || index >= kPerRow) {
        return nullptr;
    }
    return &m_rows[static_cast<size_t>(row)][static_cast<size_t>(index)];
}

inline const FormBinding* FormBindingSet::Get(int32_t row, int32_t index) const {
    return const_cast<FormBindingSet*>(this)->Get(row, index);
}

} // namespace Vantor::Velk
