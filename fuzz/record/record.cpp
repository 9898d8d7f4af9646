// The record reader on any text; what it read is written and read back to the same text.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "platform/engine/record.h"

namespace fuzz_record {

enum class Suit { Hearts, Spades };

struct Card {
    Suit suit = Suit::Hearts;
    int rank = 0;
};

// Mixes the kinds of field the reader has to handle, from narrow integers to nested records, maps
// and free JSON. An input such as 300 for seat does not fit its 8 bits.
struct Hand {
    std::string player;
    std::int64_t score = 0;
    std::uint8_t seat = 0;
    float rating = 0;
    double balance = 0;
    bool finished = false;
    std::optional<std::string> note;
    std::vector<Card> cards;
    std::map<std::string, std::vector<int>> rounds;
    engine::Json extra;
};

ORVEL_RECORD(Card, suit, rank)
ORVEL_RECORD(Hand, player, score, seat, rating, balance, finished, note, cards, rounds, extra)

}  // namespace fuzz_record

using fuzz_record::Hand;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::string error;
    // The result is dropped: this runs the plain JSON parser even on text that is no Hand.
    engine::ParseJson(input);
    const auto hand = engine::ParseRecord<Hand>(input, error);
    if (!hand) return 0;
    const std::string written = engine::DumpRecord(*hand);
    const auto again = engine::ParseRecord<Hand>(written, error);
    FUZZ_CHECK(again);
    // Written text is compared with written text, since the input may differ from it in spacing or
    // key order and still mean the same Hand.
    FUZZ_CHECK(engine::DumpRecord(*again) == written);
    return 0;
}
