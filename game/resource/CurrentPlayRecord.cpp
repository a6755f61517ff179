#include "game/resource/CurrentPlayRecord.h"

#include "engine/core/InstanceSlot.h"
#include "game/data/PlayerRecord.h"
#include "game/data/PlayerSession.h"

namespace Vantor::Velk {

CurrentPlayRecord::CurrentPlayRecord() {
    InstanceSlot<CurrentPlayRecord>::SetInstance(this);
}

CurrentPlayRecord::~CurrentPlayRecord() {
    InstanceSlot<CurrentPlayRecord>::ClearInstance(this);
}

CurrentPlayRecord* CurrentPlayRecord::GetInstance() {
    return InstanceSlot<CurrentPlayRecord>::GetInstance();
}

void CurrentPlayRecord::Begin(int32_t series) {
    battles = 0;
    wins = 0;
    seriesIndex = series;
    Reset(0);
}

bool CurrentPlayRecord::Reset(int32_t /*eventCode*/) {
    active = 0;
    avatarMode = kDefaultAvatarMode;
    active = 1;
    return false;
}

void CurrentPlayRecord::FillRequestFields(PlayRequestFields& fields, uint32_t first, uint32_t second) const {
    fields.slot = first;
    fields.level = second;
    fields.statusA = PlayerSession::GetInstance() != nullptr ? 0 : kNoPlayer;
    fields.statusB = 0;
    fields.avatarMode = static_cast<uint32_t>(avatarMode);
    const uint8_t* license = PlayerRecord::GetLicenseRecord();
    fields.licenseValueA = license != nullptr ? static_cast<uint8_t>(PlayerRecord::GetValue7A(license)) : 0;
    fields.licenseValueB = license != nullptr ? static_cast<uint8_t>(PlayerRecord::GetValue7B(license)) : 0;
}

} // namespace Vantor::Velk
