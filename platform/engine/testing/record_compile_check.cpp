// Each form of the record macros, complete: this file is part of the engine's tests, so the
// forms keep compiling. With one of the ORVEL_RECORD_FAULT_* macros defined it holds one faulty
// record as well, and the record checks (record_checks.cmake) expect that to fail to compile
// with its message.
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/record.h"

namespace recordcheck {

struct Seat {
    int seat = 0;
    std::optional<std::string> name;
    std::vector<int> bets;
    engine::Json extra;
};
ORVEL_RECORD(Seat, seat, name, bets, extra)

struct Table {
    std::vector<Seat> seats;
};
ORVEL_RECORD(Table, seats)

struct VipSeat : Seat {
    int tier = 0;
};
ORVEL_RECORD_DERIVED(VipSeat, Seat, tier)

struct Counter {
    Counter() = default;
    explicit Counter(int start) : count(start) {}
    int count = 0;
};
ORVEL_RECORD_UNCOUNTED(Counter, count)

#if defined(ORVEL_RECORD_FAULT_MISSING_FIELD)
struct Incomplete {
    int a = 0;
    int b = 0;
};
ORVEL_RECORD(Incomplete, a)
#elif defined(ORVEL_RECORD_FAULT_MISSING_OWN_FIELD)
struct Incomplete : Seat {
    int a = 0;
    int b = 0;
};
ORVEL_RECORD_DERIVED(Incomplete, Seat, b)
#elif defined(ORVEL_RECORD_FAULT_REPEATED_FIELD)
struct Incomplete {
    int a = 0;
    int b = 0;
};
ORVEL_RECORD(Incomplete, a, a)
#elif defined(ORVEL_RECORD_FAULT_NOT_AGGREGATE)
struct Incomplete {
    explicit Incomplete(int start) : a(start) {}
    int a = 0;
};
ORVEL_RECORD(Incomplete, a)
#elif defined(ORVEL_RECORD_FAULT_UNNAMED_BASE)
struct Incomplete : Seat {
    int a = 0;
};
ORVEL_RECORD(Incomplete, a)
#endif

}  // namespace recordcheck
