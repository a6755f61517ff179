#include "game/menu/character/CharaFormPairs.h"

#include "game/menu/character/CharaTables.h"

#include <algorithm>

namespace Vantor::Velk {

namespace {

const CharaFormPair* FindPair(const std::string& name, int32_t form) {
    for (const CharaFormPair& pair : CharaFormPairs()) {
        if (pair.sourceName == name && pair.sourceForm == form) {
            return &pair;
        }
    }
    return nullptr;
}

void ApplyAlias(std::string* name, int32_t* form) {
    for (const CharaFormPair& alias : CharaNameAliases()) {
        if (alias.sourceName == *name && (alias.sourceForm < 0 || alias.sourceForm == *form)) {
            *name = alias.targetName;
            if (alias.targetForm >= 0) {
                *form = alias.targetForm;
            }
            return;
        }
    }
}

bool HasMember(const CharaFormMerge& merge, int32_t form) {
    return std::find(merge.memberForms.begin(), merge.memberForms.end(), form) != merge.memberForms.end();
}

} // namespace

const std::vector<CharaFormPair>& CharaFormPairs() {
    return GetCharaTables().formPairs;
}

const std::vector<CharaFormMerge>& CharaFormMerges() {
    return GetCharaTables().formMerges;
}

const std::vector<CharaFormPair>& CharaNameAliases() {
    return GetCharaTables().nameAliases;
}

const std::vector<CharaNameKey>& MissionRuleExcludedCharas() {
    return GetCharaTables().missionExcluded;
}

const std::vector<CharaNameKey>& MissionRuleExcludedCharasSpecial() {
    return GetCharaTables().missionExcludedSpecial;
}

bool FindCharaFormName(const std::string& name, int32_t form, std::string* targetName) {
    const CharaFormPair* pair = FindPair(name, form);
    if (pair == nullptr) {
        return false;
    }
    if (targetName != nullptr) {
        *targetName = pair->targetName;
    }
    return true;
}

bool FindCharaFormPair(const std::string& name1, int32_t form1, const std::string& name2, int32_t form2,
                       std::string* commonName) {
    std::string first = name1;
    std::string second = name2;
    ApplyAlias(&first, &form1);
    ApplyAlias(&second, &form2);
    if (first != second) {
        return false;
    }
    if (form1 == form2) {
        return true;
    }
    const bool firstIsPair = FindPair(first, form1) != nullptr;
    const bool secondIsPair = FindPair(first, form2) != nullptr;
    if (!firstIsPair && !secondIsPair) {
        if (commonName != nullptr) {
            *commonName = first;
        }
        return true;
    }
    if (firstIsPair != secondIsPair) {
        return false;
    }
    for (const CharaFormMerge& merge : CharaFormMerges()) {
        if (merge.sourceName == first && HasMember(merge, form1) && HasMember(merge, form2)) {
            if (commonName != nullptr) {
                *commonName = merge.targetName;
            }
            return true;
        }
    }
    return false;
}

bool FindCharaMergedForm(const std::string& name, int32_t form, std::string* nameOut, int32_t* formOut) {
    if (nameOut != nullptr && nameOut != &name) {
        *nameOut = name;
    }
    if (formOut != nullptr) {
        *formOut = form;
    }
    for (const CharaFormMerge& merge : CharaFormMerges()) {
        if (merge.sourceName == name && HasMember(merge, form)) {
            if (nameOut != nullptr) {
                *nameOut = merge.targetName;
            }
            if (formOut != nullptr) {
                *formOut = merge.leadForm;
            }
            return true;
        }
    }
    return false;
}

int32_t GetCharaFormNumber(const std::string& name, int32_t form) {
    const CharaFormPair* pair = FindPair(name, form);
    return pair != nullptr ? pair->targetForm : 0;
}

} // namespace Vantor::Velk
