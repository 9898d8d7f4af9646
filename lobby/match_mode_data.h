#pragma once
// The play record of one versus bet.
#include <cstdint>
#include <string>

#include "data/play_records.h"

namespace Quinterra {

struct MatchModeData : PlayBaseModeData {
    MatchModeData() = default;
    // The bet's fee and prize become the record's fee and pot, both of the bet's pot type and
    // currency.
    explicit MatchModeData(const BetDefinition& bet);

    std::string name;
    std::int32_t mode = 0;
    std::string code;
    float real = 0.0f;
    float fake = 0.0f;
};

// Not an aggregate: it has constructors.
ORVEL_RECORD_DERIVED_UNCOUNTED(MatchModeData, PlayBaseModeData, name, mode, code, real, fake)

}  // namespace Quinterra
