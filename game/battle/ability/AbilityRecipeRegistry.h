#pragma once
// The builders of the ability classes by key (series, entry): the entry is the position of a name in
// its series' name list (AbilityNameTables). A builder makes its class for (owner, record) with the
// key's construction values and writes the base fields the key sets; it answers the ability or null.
// Registration is explicit: the ability catalogues register their keys once before the first battle.
// Main thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <utility>

namespace Vantor::Velk {

class CardAbility;
struct BattleUnit;
namespace CardData {
struct AbilityRecord;
}

using AbilityBuilder = std::function<std::unique_ptr<CardAbility>(BattleUnit* owner, const CardData::AbilityRecord* record)>;

// Makes an ability of class T on the engine heap: null when the allocation fails; a constructor that
// throws has its block freed and the exception passes on.
template <typename T, typename... Args>
std::unique_ptr<CardAbility> MakeCardAbility(Args&&... args) {
    return std::unique_ptr<CardAbility>(new T(std::forward<Args>(args)...));
}

// The base fields a key may set; unset values (-2 for the ints) leave the field as constructed.
struct AbilityKeyValues {
    static constexpr int32_t kKeep = -2;
    int32_t usesLeft = kKeep;
    int32_t cameraView = kKeep;
    int32_t abilityGroup = kKeep;
    int32_t worksWhenGiant = kKeep;
    int32_t linkMarkerPattern = kKeep;
    int32_t bannerMode = kKeep;
    int32_t showBanner = kKeep;
    int32_t bannerVoice = kKeep;
    int32_t plateStyle = kKeep;
    int32_t skipActivationEffects = kKeep;
    int32_t targetGetsDebuff = kKeep;

    // Writes the set values into the ability (nothing for null).
    void Apply(CardAbility* ability) const;
};

class AbilityRecipeRegistry {
public:
    static AbilityRecipeRegistry& GetInstance();

    // Registers the builder of a key (a later registration of the same key replaces it).
    void Register(int32_t series, int32_t entry, AbilityBuilder builder);
    // The key's builder, or null.
    const AbilityBuilder* Find(int32_t series, int32_t entry) const;
    size_t GetCount() const { return m_builders.size(); }
    // Forgets every builder (tests and shutdown).
    void Clear() { m_builders.clear(); }

private:
    std::map<std::pair<int32_t, int32_t>, AbilityBuilder> m_builders;
};

} // namespace Vantor::Velk
