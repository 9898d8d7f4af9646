#pragma once
// The remote configuration with its setup, level table and starter-pack milestones.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/localization.h"
#include "core/so_records.h"  // Level, shared with the level table asset
#include "data/ranking_records.h"
#include "platform/engine/record.h"

namespace Quinterra {

struct StarterPack {
    std::string milestoneName;
    std::int32_t matchesPlayed = 0;
};

ORVEL_RECORD(StarterPack, milestoneName, matchesPlayed)

// Absent parts mean "none": no maintenance message, no milestones, the built-in level table,
// no league setting.
struct Setup {
    bool maintenance = false;
    std::optional<std::vector<Localization>> maintenanceMessage;
    std::optional<std::vector<StarterPack>> starterPacks;
    std::optional<std::vector<Level>> levels;
    std::optional<RankingConf> rankingConf;
};

ORVEL_RECORD(Setup, maintenance, maintenanceMessage, starterPacks, levels, rankingConf)

struct Promo {
    std::string imageURL;
    std::vector<Localization> title;
    std::vector<Localization> text;
};

ORVEL_RECORD(Promo, imageURL, title, text)

struct StepsPromo {
    std::vector<Localization> title;
    std::vector<Localization> description;
};

ORVEL_RECORD(StepsPromo, title, description)

struct InitialPromo {
    std::vector<StepsPromo> steps;
};

ORVEL_RECORD(InitialPromo, steps)

struct ConfigData {
    MarketsURL marketsURL;
    std::optional<std::vector<Promo>> promo;
    Setup setup;
    std::optional<InitialPromo> initialPromo;
};

ORVEL_RECORD(ConfigData, marketsURL, promo, setup, initialPromo)

}  // namespace Quinterra
