#pragma once
// The character form-pair tables: (name, form) pairs that are a character of their own, groups of forms
// that are one character, the name alias, and the two character lists the mission editor hides. Game
// data (sections "CharaFormPairs" and "MissionRuleExcludedCharas", see CharaTables.h), built once on
// first use and constant afterwards; the look-ups read them without locks from any thread. Names are
// compared byte for byte.

#include "game/menu/character/CharaNameTable.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Vantor::Velk {

struct CharaFormPair {
    std::string sourceName;
    std::string targetName;
    int32_t sourceForm = 0; // -1 (aliases only): any form
    int32_t targetForm = 0; // -1 (aliases only): keep the caller's form
};

struct CharaFormMerge {
    std::string sourceName;
    std::string targetName;
    int32_t leadForm = 0;
    std::vector<int32_t> memberForms;
};

const std::vector<CharaFormPair>& CharaFormPairs();
const std::vector<CharaFormMerge>& CharaFormMerges();
const std::vector<CharaFormPair>& CharaNameAliases();
const std::vector<CharaNameKey>& MissionRuleExcludedCharas();
const std::vector<CharaNameKey>& MissionRuleExcludedCharasSpecial();

// True when a pair row has this source name and form; its target name goes to *targetName (when not
// null). False leaves *targetName untouched.
bool FindCharaFormName(const std::string& name, int32_t form, std::string* targetName);
// True when (name1, form1) and (name2, form2) are the same character. *commonName (when not null)
// receives the common name where the rule names one; it is not written for two equal pairs.
bool FindCharaFormPair(const std::string& name1, int32_t form1, const std::string& name2, int32_t form2,
                       std::string* commonName);
// Writes name and form to the outputs first; true when a merge row has this source name and the form
// among its members, its target name and lead form then replace them.
bool FindCharaMergedForm(const std::string& name, int32_t form, std::string* nameOut, int32_t* formOut);
// The target form of the first pair row with this source name and form; 0 when none.
int32_t GetCharaFormNumber(const std::string& name, int32_t form);

} // namespace Vantor::Velk
