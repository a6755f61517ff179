#include "game/spine/CabinetFixedDevices.h"

#include <vector>

namespace Vantor::Velk {

namespace {

constexpr int32_t T = 1;
constexpr int32_t F = 0;
constexpr int32_t kNone = 0; // a query without a result

// Appends count copies of value.
void Repeat(std::vector<int32_t>& answers, int32_t value, int count) {
    answers.insert(answers.end(), static_cast<size_t>(count), value);
}

const std::vector<int32_t>& CardServiceAnswers() {
    static const std::vector<int32_t> answers = [] {
        std::vector<int32_t> a = {2, 1, 1, 0, 0, 0, 0, 0, 0, 1, T, 0, 0, 0, 0, 0, 0, kNone, 0, 1, T, T, 1, 0, 0, 0, 0};
        Repeat(a, T, 10);
        Repeat(a, 1, 6);
        a.push_back(kNone);
        Repeat(a, T, 8);
        Repeat(a, 1, 7);
        return a;
    }();
    return answers;
}

const std::vector<int32_t>& CardDispenserAnswers() {
    static const std::vector<int32_t> answers = {2, 1, 1, 0, 0, 0, 0, 0, F, T, 0, kNone, 0, 0, 0, 0, 0, 0};
    return answers;
}

const std::vector<int32_t>& BackupStorageAnswers() {
    static const std::vector<int32_t> answers = {2, 1, T, 0};
    return answers;
}

const std::vector<int32_t>& Device10Answers() {
    static const std::vector<int32_t> answers = {2, 1, T, T, T, T, T, T, T, T, 0};
    return answers;
}

const std::vector<int32_t>& Device11Answers() {
    // The second query answers the float 1.0 (GetLevel); listed as 1.
    static const std::vector<int32_t> answers = {2, 1, 2, kNone, 0, 0, F, 1};
    return answers;
}

const std::vector<int32_t>& Device12Answers() {
    static const std::vector<int32_t> answers = {2, 1, T, 2, T, 0, 0, T, kNone};
    return answers;
}

int32_t AnswerOf(const std::vector<int32_t>& answers, int32_t query) {
    if (query < 1 || query > static_cast<int32_t>(answers.size())) {
        return 0;
    }
    return answers[static_cast<size_t>(query - 1)];
}

} // namespace

int32_t CabinetCardService::Answer(int32_t query) const {
    return AnswerOf(CardServiceAnswers(), query);
}

int32_t CabinetCardService::GetQueryCount() const {
    return static_cast<int32_t>(CardServiceAnswers().size());
}

int32_t CabinetCardDispenser::Answer(int32_t query) const {
    return AnswerOf(CardDispenserAnswers(), query);
}

int32_t CabinetCardDispenser::GetQueryCount() const {
    return static_cast<int32_t>(CardDispenserAnswers().size());
}

int32_t CabinetBackupStorage::Answer(int32_t query) const {
    return AnswerOf(BackupStorageAnswers(), query);
}

int32_t CabinetBackupStorage::GetQueryCount() const {
    return static_cast<int32_t>(BackupStorageAnswers().size());
}

int32_t CabinetDevice10::Answer(int32_t query) const {
    return AnswerOf(Device10Answers(), query);
}

int32_t CabinetDevice10::GetQueryCount() const {
    return static_cast<int32_t>(Device10Answers().size());
}

int32_t CabinetDevice11::Answer(int32_t query) const {
    return AnswerOf(Device11Answers(), query);
}

int32_t CabinetDevice11::GetQueryCount() const {
    return static_cast<int32_t>(Device11Answers().size());
}

int32_t CabinetDevice11::Query(int32_t* out) const {
    if (out != nullptr) {
        *out = 0;
    }
    return 1;
}

int32_t CabinetDevice12::Answer(int32_t query) const {
    return AnswerOf(Device12Answers(), query);
}

int32_t CabinetDevice12::GetQueryCount() const {
    return static_cast<int32_t>(Device12Answers().size());
}

int32_t CabinetCardReader::ReadCards(int32_t* count) const {
    if (count != nullptr) {
        *count = 0;
    }
    return kCardReadNoCard;
}

} // namespace Vantor::Velk
