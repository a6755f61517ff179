#include "tools/SampleCharaTables.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <set>

namespace Velk::Tools {

namespace {

constexpr int32_t kNumberCount = 384;
constexpr int32_t kAvatarCount = 24;
constexpr int32_t kFirstNumber = kAvatarCount + 1;

// Rows per label of the avatar numbers, in label order.
constexpr std::array<int32_t, kAvatarCount> kAvatarRows = {11, 11, 11, 6, 5, 5, 11, 11, 11, 5, 5, 5,
                                                           5,  5,  5,  5, 5, 5, 5,  5,  5,  3, 3, 3};
// Rows per number of the other numbers: (rows, how many numbers).
constexpr std::array<std::pair<int32_t, int32_t>, 12> kOtherRows = {
    {{41, 1}, {25, 1}, {15, 1}, {9, 1}, {8, 4}, {7, 3}, {6, 2}, {5, 7}, {4, 12}, {3, 18}, {2, 51}, {1, 259}}};
constexpr int32_t kSharedNames = 14;     // names that carry two numbers
constexpr int32_t kSingleFormOnly = 16;  // further one-row numbers without a variant-0, form-0 row
constexpr int32_t kExtraBothNonZero = 102;
constexpr int32_t kExtraVariantOnly = 31;
constexpr int32_t kLateMainRows = 8;     // numbers whose first row is not their main row
constexpr int32_t kOwnFormNames = 17;
constexpr int32_t kOwnReadingNumbers = 2;

const char* const kSyllables[] = {"あ", "い", "う", "え", "お", "か", "き", "く", "け", "こ", "さ", "し",
                                  "す", "せ", "そ", "た", "ち", "つ", "て", "と", "な", "に", "ぬ", "ね",
                                  "の", "は", "ひ", "ふ", "へ", "ほ", "ま", "み", "む", "め", "も", "や",
                                  "ゆ", "よ", "ら", "り", "る", "れ", "ろ", "わ", "を", "ん"};
constexpr int32_t kSyllableCount = 46;

std::string Digits(int32_t value, int width) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*d", width, value);
    return text;
}

std::string Hex(int32_t value) {
    char text[8];
    std::snprintf(text, sizeof text, "%X", static_cast<unsigned>(value & 15));
    return text;
}

std::string OtherName(int32_t number) {
    return "仮人物" + Digits(number, 3);
}

std::string Reading(int32_t number) {
    return std::string(kSyllables[number % kSyllableCount]) + kSyllables[(number / kSyllableCount) % kSyllableCount] +
           "り";
}

struct NumberPlan {
    int32_t rows = 1;
    bool hasBase = true; // a variant-0, form-0 row
    std::vector<std::pair<int32_t, int32_t>> extras;
    int32_t sharesNameOf = 0;
};

} // namespace

std::string SampleAvatarRaceName(int32_t race) {
    return "仮種族" + std::to_string(race);
}

std::vector<std::string> SampleAvatarRaceLabels() {
    std::vector<std::string> labels;
    for (int32_t race = 0; race < 8; ++race) {
        for (const char* body : {"Ｈ", "Ｅ", "Ｂ"}) {
            labels.push_back(SampleAvatarRaceName(race) + body);
        }
    }
    return labels;
}

SampleCharaData MakeSampleCharaData(const std::vector<std::string>& labels) {
    SampleCharaData data;
    // Plan the numbers 25..384: multi-row numbers spread every third number.
    std::vector<int32_t> multiCounts;
    int32_t singles = 0;
    for (const auto& [rows, count] : kOtherRows) {
        for (int32_t i = 0; i < count; ++i) {
            if (rows == 1) {
                ++singles;
            } else {
                multiCounts.push_back(rows);
            }
        }
    }
    std::map<int32_t, NumberPlan> plans;
    std::vector<int32_t> multiNumbers;
    std::vector<int32_t> singleNumbers;
    size_t nextMulti = 0;
    for (int32_t number = kFirstNumber; number <= kNumberCount; ++number) {
        NumberPlan plan;
        if ((number - kFirstNumber) % 3 == 0 && nextMulti < multiCounts.size()) {
            plan.rows = multiCounts[nextMulti++];
            multiNumbers.push_back(number);
        } else {
            singleNumbers.push_back(number);
        }
        plans[number] = plan;
    }
    // Shared names: the second number of each pair has only form 1 of the name; further one-row numbers
    // without a variant-0, form-0 row have form 1 of a name of their own.
    for (int32_t i = 0; i < kSharedNames + kSingleFormOnly; ++i) {
        NumberPlan& plan = plans[singleNumbers[static_cast<size_t>(kSharedNames + i)]];
        plan.hasBase = false;
        if (i < kSharedNames) {
            plan.sharesNameOf = singleNumbers[static_cast<size_t>(i)];
        }
    }
    // Further rows of the multi-row numbers, largest first: both variant and form non-zero, then variant
    // only, then form only.
    std::vector<int32_t> bySize = multiNumbers;
    std::stable_sort(bySize.begin(), bySize.end(),
                     [&plans](int32_t a, int32_t b) { return plans[a].rows > plans[b].rows; });
    int32_t slot = 0;
    for (int32_t number : bySize) {
        NumberPlan& plan = plans[number];
        int32_t nextForm = 1;
        int32_t nextVariant = 1;
        int32_t nextGrid = 0;
        for (int32_t extra = 1; extra < plan.rows; ++extra, ++slot) {
            if (slot < kExtraBothNonZero) {
                plan.extras.emplace_back(1 + nextGrid / 11, 1 + nextGrid % 11);
                ++nextGrid;
            } else if (slot < kExtraBothNonZero + kExtraVariantOnly) {
                plan.extras.emplace_back(nextVariant++, 0);
            } else {
                plan.extras.emplace_back(0, nextForm++);
            }
        }
    }
    // Avatar rows after the first 24 and the 21 of variant 1: later blocks spread over the table.
    std::vector<std::pair<int32_t, int32_t>> avatarLater; // (label, variant)
    for (int32_t label = 21; label < kAvatarCount; ++label) {
        avatarLater.emplace_back(label, 1);
    }
    for (int32_t variant = 2; variant < 11; ++variant) {
        for (int32_t label = 0; label < kAvatarCount; ++label) {
            // A label's rows use the variants 0..rows - 1.
            if (variant < kAvatarRows[static_cast<size_t>(label)]) {
                avatarLater.emplace_back(label, variant);
            }
        }
    }
    const std::string avatarReading = "あばたー";
    auto addRow = [&data](std::string name, int32_t variant, int32_t form, std::string reading, int32_t number) {
        data.readings.push_back(SampleCharaRow{std::move(name), variant, form, std::move(reading), number});
    };
    for (int32_t label = 0; label < kAvatarCount; ++label) {
        addRow(labels[static_cast<size_t>(label)], 0, 0, avatarReading, label + 1);
    }
    for (int32_t label = 0; label < 21; ++label) {
        addRow(labels[static_cast<size_t>(label)], 1, 0, avatarReading, label + 1);
    }
    // Numbers whose first row is a further row (their main row follows), and the two numbers whose
    // form 1 has a reading of its own.
    std::set<int32_t> lateMain;
    for (size_t i = 0; lateMain.size() < static_cast<size_t>(kLateMainRows); ++i) {
        lateMain.insert(multiNumbers[i * 5 + 1]);
    }
    std::set<int32_t> ownReading;
    for (auto it = multiNumbers.rbegin(); ownReading.size() < static_cast<size_t>(kOwnReadingNumbers); ++it) {
        ownReading.insert(*it);
    }
    data.codes.resize(kNumberCount);
    for (int32_t number = 1; number <= kAvatarCount; ++number) {
        data.codes[static_cast<size_t>(number - 1)] = "AV" + Digits(number, 2);
    }
    size_t nextAvatar = 0;
    const size_t avatarChunk = (avatarLater.size() + 8) / 9;
    for (int32_t number = kFirstNumber; number <= kNumberCount; ++number) {
        const NumberPlan& plan = plans[number];
        const int32_t nameNumber = plan.sharesNameOf != 0 ? plan.sharesNameOf : number;
        const std::string name = OtherName(nameNumber);
        data.codes[static_cast<size_t>(number - 1)] = "N" + Digits(number, 3);
        const std::string reading = Reading(nameNumber);
        auto readingOf = [&](int32_t form) {
            return ownReading.count(number) != 0 && form == 1 ? reading + "：べつ" : reading;
        };
        std::vector<std::pair<int32_t, int32_t>> rows;
        if (plan.hasBase) {
            rows.emplace_back(0, 0);
        } else {
            rows.emplace_back(0, 1);
        }
        rows.insert(rows.end(), plan.extras.begin(), plan.extras.end());
        if (lateMain.count(number) != 0) {
            std::swap(rows[0], rows[1]);
        }
        for (const auto& [variant, form] : rows) {
            addRow(name, variant, form, readingOf(form), number);
        }
        if ((number - kFirstNumber) % 35 == 34 && nextAvatar < avatarLater.size()) {
            for (size_t i = 0; i < avatarChunk && nextAvatar < avatarLater.size(); ++i, ++nextAvatar) {
                const auto [label, variant] = avatarLater[nextAvatar];
                addRow(labels[static_cast<size_t>(label)], variant, 0, avatarReading, label + 1);
            }
        }
    }
    for (; nextAvatar < avatarLater.size(); ++nextAvatar) {
        const auto [label, variant] = avatarLater[nextAvatar];
        addRow(labels[static_cast<size_t>(label)], variant, 0, avatarReading, label + 1);
    }
    // The name table: the main row (lowest variant, then lowest form) and the representative card.
    std::vector<int32_t> cardIndexes(kNumberCount);
    for (int32_t number = 1; number <= kNumberCount; ++number) {
        cardIndexes[static_cast<size_t>(number - 1)] =
            number <= kAvatarCount ? 2 + 6 * (number - 1)
                                   : (number == kNumberCount ? 12922 : 146 + (number - kFirstNumber) * 35);
    }
    for (int32_t swapAt : {60, 110, 160, 210, 260, 310}) {
        std::swap(cardIndexes[static_cast<size_t>(swapAt - 1)], cardIndexes[static_cast<size_t>(swapAt)]);
    }
    std::set<int32_t> ownFormName;
    for (int32_t number = 40; ownFormName.size() < static_cast<size_t>(kOwnFormNames); number += 19) {
        ownFormName.insert(number);
    }
    for (int32_t number = 1; number <= kNumberCount; ++number) {
        int32_t main = -1;
        for (size_t i = 0; i < data.readings.size(); ++i) {
            const SampleCharaRow& row = data.readings[i];
            if (row.number == number &&
                (main < 0 || std::make_pair(row.variant, row.form) <
                                 std::make_pair(data.readings[static_cast<size_t>(main)].variant,
                                                data.readings[static_cast<size_t>(main)].form))) {
                main = static_cast<int32_t>(i);
            }
        }
        const std::string& baseName = data.readings[static_cast<size_t>(main)].name;
        data.names.push_back(SampleCharaName{ownFormName.count(number) != 0 ? baseName + "（別形）" : baseName,
                                             cardIndexes[static_cast<size_t>(number - 1)], main});
    }
    // Names to draw the lists from: the names of the numbers 25..384, each once, in number order.
    std::vector<std::string> pool;
    for (const SampleCharaRow& row : data.readings) {
        if (row.number >= kFirstNumber && std::find(pool.begin(), pool.end(), row.name) == pool.end()) {
            pool.push_back(row.name);
        }
    }
    // Exclusion lists: characters of the table and two names of no row in each.
    data.dictionaryExclusions.push_back(SampleCharaKey{pool[5], 6});
    for (size_t i = 6; i <= 11; ++i) {
        data.dictionaryExclusions.push_back(SampleCharaKey{pool[i], -1});
    }
    for (size_t i = 0, next = 15; i < 33; ++i) {
        data.dictionaryExclusions.push_back(
            SampleCharaKey{i == 13 ? "仮除外甲" : i == 28 ? "仮除外乙" : pool[next++], -1});
    }
    data.nameListExclusions.push_back(SampleCharaKey{"アナタ", -1});
    for (size_t i = 0, next = 60; i < 53; ++i) {
        const size_t row = 25 + i;
        data.nameListExclusions.push_back(
            SampleCharaKey{i == 9 ? "仮除外丙" : i == 44 ? "仮除外丁" : pool[next++], row == 56 ? 1 : -1});
    }
    // Form pairs: source names 1..15 are characters of the table, targets invented; the shapes of the
    // rows (shared names, forms) are fixed.
    const std::array<int32_t, 21> sourceName = {1, 2, 3, 4, 5, 6, 6, 7, 8, 8, 9, 9, 9, 10, 11, 12, 13, 14, 14, 15, 3};
    const std::array<int32_t, 21> targetName = {1, 2, 3, 4, 5, 6, 6, 7, 8, 9, 10, 0, 10, 11, 12, 13, 14, 15, 15, 16, 17};
    const std::array<int32_t, 21> sourceForm = {1, 5, 2, 1, 1, 2, 3, 2, 1, 2, 0, 1, 2, 1, 1, 1, 1, 1, 2, 2, 3};
    const std::array<int32_t, 21> targetForm = {1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 0, 1, 0, 1, 1, 1, 1, 1, 1, 2, 2};
    auto pairSource = [&pool](int32_t n) { return pool[static_cast<size_t>(149 + n)]; };
    for (size_t i = 0; i < sourceName.size(); ++i) {
        data.pairs.push_back(SampleCharaPair{pairSource(sourceName[i]),
                                             targetName[i] == 0 ? pairSource(sourceName[i])
                                                                : "仮合体" + Digits(targetName[i], 2),
                                             sourceForm[i], targetForm[i]});
    }
    data.merges.push_back(SampleCharaMerge{data.pairs[5].source, data.pairs[5].target, {2, 3}});
    data.merges.push_back(SampleCharaMerge{data.pairs[17].source, data.pairs[17].target, {1, 2}});
    data.merges.push_back(SampleCharaMerge{data.pairs[10].source, data.pairs[10].target, {0, 2}});
    data.alias = SampleCharaPair{"仮別名甲", "仮別名乙", -1, -1};
    for (size_t i = 200; i < 205; ++i) {
        data.missionNormal.push_back(pool[i]);
    }
    for (size_t i = 0, next = 210; i < 18; ++i) {
        const std::array<int32_t, 5> normalAt = {1, 3, 5, 7, 17};
        const auto at = std::find(normalAt.begin(), normalAt.end(), static_cast<int32_t>(i));
        if (at != normalAt.end()) {
            data.missionSpecial.push_back(data.missionNormal[static_cast<size_t>(at - normalAt.begin())]);
        } else if (i == 15) {
            data.missionSpecial.push_back(data.pairs[4].source);
        } else {
            data.missionSpecial.push_back(pool[next++]);
        }
    }
    return data;
}

void AddCharaTableSections(const SampleCharaData& data, GameDataWriter* writer) {
    for (size_t i = 0; i < data.readings.size(); ++i) {
        const SampleCharaRow& row = data.readings[i];
        const std::string key = "Row." + std::to_string(i) + ".";
        writer->Set("CharaReadings", key + "Name", row.name);
        writer->Set("CharaReadings", key + "Variant", std::to_string(row.variant));
        writer->Set("CharaReadings", key + "Form", std::to_string(row.form));
        writer->Set("CharaReadings", key + "Reading", row.reading);
        writer->Set("CharaReadings", key + "Number", std::to_string(row.number));
    }
    for (size_t i = 0; i < data.names.size(); ++i) {
        const SampleCharaName& name = data.names[i];
        const std::string key = "Row." + std::to_string(i + 1) + ".";
        writer->Set("CharaNames", key + "FormName", name.formName);
        writer->Set("CharaNames", key + "CardIndex", std::to_string(name.cardIndex));
        writer->Set("CharaNames", key + "DictionaryIndex", std::to_string(name.dictionaryIndex));
    }
    auto addKeys = [writer](const char* prefix, const std::vector<SampleCharaKey>& keys) {
        for (size_t i = 0; i < keys.size(); ++i) {
            const std::string key = std::string(prefix) + "." + std::to_string(i) + ".";
            writer->Set("CharaExclusions", key + "Name", keys[i].name);
            writer->Set("CharaExclusions", key + "Form", std::to_string(keys[i].form));
        }
    };
    addKeys("Dictionary", data.dictionaryExclusions);
    addKeys("NameList", data.nameListExclusions);
    for (size_t i = 0; i < data.pairs.size(); ++i) {
        const SampleCharaPair& pair = data.pairs[i];
        const std::string key = "Pair." + std::to_string(i) + ".";
        writer->Set("CharaFormPairs", key + "Source", pair.source);
        writer->Set("CharaFormPairs", key + "Target", pair.target);
        writer->Set("CharaFormPairs", key + "SourceForm", std::to_string(pair.sourceForm));
        writer->Set("CharaFormPairs", key + "TargetForm", std::to_string(pair.targetForm));
    }
    for (size_t i = 0; i < data.merges.size(); ++i) {
        const SampleCharaMerge& merge = data.merges[i];
        const std::string key = "Merge." + std::to_string(i) + ".";
        std::string forms;
        for (int32_t form : merge.forms) {
            forms += (forms.empty() ? "" : ",") + std::to_string(form);
        }
        writer->Set("CharaFormPairs", key + "Source", merge.source);
        writer->Set("CharaFormPairs", key + "Target", merge.target);
        writer->Set("CharaFormPairs", key + "Forms", forms);
    }
    writer->Set("CharaFormPairs", "Alias.Source", data.alias.source);
    writer->Set("CharaFormPairs", "Alias.Target", data.alias.target);
    for (size_t i = 0; i < data.missionNormal.size(); ++i) {
        writer->Set("MissionRuleExcludedCharas", "Normal." + std::to_string(i), data.missionNormal[i]);
    }
    for (size_t i = 0; i < data.missionSpecial.size(); ++i) {
        writer->Set("MissionRuleExcludedCharas", "Special." + std::to_string(i), data.missionSpecial[i]);
    }
}

bool MakeSampleCharaCards(const SampleCharaData& data, const std::vector<CardDataCard>& otherCards,
                          std::vector<CardDataCard>* cards) {
    cards->assign(kSampleCharaCardCount, CardDataCard{});
    std::vector<bool> used(kSampleCharaCardCount, false);
    for (size_t i = 0; i < data.names.size(); ++i) {
        const SampleCharaName& name = data.names[i];
        const SampleCharaRow& main = data.readings[static_cast<size_t>(name.dictionaryIndex)];
        const int32_t number = static_cast<int32_t>(i) + 1;
        CardDataCard card;
        card.id = 300000 + number;
        card.code = "CH-" + Digits(number, 3);
        card.characterName = main.name;
        card.characterCode = data.codes[i];
        card.variantCode = "B" + Hex(main.variant) + Hex(main.form);
        card.formNumber = main.form;
        (*cards)[static_cast<size_t>(name.cardIndex)] = card;
        used[static_cast<size_t>(name.cardIndex)] = true;
    }
    size_t next = 0;
    for (const CardDataCard& card : otherCards) {
        while (next < used.size() && used[next]) {
            ++next;
        }
        if (next == used.size()) {
            return false;
        }
        (*cards)[next] = card;
        used[next] = true;
    }
    for (size_t i = 0; i < used.size(); ++i) {
        if (!used[i]) {
            CardDataCard& filler = (*cards)[i];
            filler.valid = 0;
            filler.id = 0;
            filler.rarity = "";
            filler.variantCode = "";
        }
    }
    return true;
}

void AddSampleCharaForms(const SampleCharaData& data, CardDatabaseWriter* writer) {
    std::set<std::pair<std::string, int32_t>> added;
    for (const SampleCharaRow& row : data.readings) {
        if (added.emplace(row.name, row.form).second) {
            writer->AddCharacterForm(row.name, row.form, row.name, row.name, row.name, "", row.number);
        }
    }
}

} // namespace Velk::Tools
