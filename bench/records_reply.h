/*
 * Builds one JSON text from index arithmetic alone, so each run parses identical input, and keeps
 * it for all later callers.
 */
#pragma once
// The records reply the benchmarks parse: 5,000 records of ten fields, about 1 MB of JSON.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/record.h"

namespace benchrecords {

struct Entry {
    std::string id;
    std::string nickname;
    int score = 0;
    float rating = 0;
    double amount = 0;
    bool online = false;
    std::int64_t createdAt = 0;
    std::vector<int> cards;
    std::string avatarUrl;
    std::optional<std::string> country;
};
ORVEL_RECORD(Entry, id, nickname, score, rating, amount, online, createdAt, cards, avatarUrl,
             country)

// About 1 MB: 5,000 records of some 200 bytes each.
inline const std::string& RecordsReply() {
    // Built on the first call and kept until exit, so callers can hold the reference; call it
    // before a timed loop, or the first iteration pays for the build.
    static const std::string text = [] {
        // BM_ParseRecords and BM_RecordsFromDocument check for exactly 5000 entries, so change the
        // count there too.
        std::vector<Entry> entries(5000);
        for (std::size_t i = 0; i < entries.size(); ++i) {
            Entry& e = entries[i];
            e.id = "u-" + std::to_string(100000000000 + i * 7919);
            // 9973 is prime and above 5000, so no nickname repeats: i = 322 gives 9982 % 9973,
            // "pl9".
            e.nickname = "pl" + std::to_string(i * 31 % 9973);
            e.score = static_cast<int>(i * 37 % 100000);
            e.rating = static_cast<float>(i % 500) / 10.0f + 0.1f;
            e.amount = static_cast<double>(i * 13 % 100000) / 100.0;
            e.online = i % 3 == 0;
            e.createdAt = 1767225600000 + static_cast<std::int64_t>(i) * 60000;
            e.cards = {static_cast<int>(i % 13), static_cast<int>(i % 11), 10, 1};
            e.avatarUrl = "https://cdn.example.com/av/" + std::to_string(i) + ".png";
            // Odd records leave the optional empty, so both of its states occur.
            if (i % 2 == 0) e.country = "ES";
        }
        return engine::DumpRecord(entries);
    }();
    return text;
}

}  // namespace benchrecords
