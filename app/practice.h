#pragma once
// orvel's practice run: the card game on its own, without the platform, in virtual time. The
// shared generator is seeded with the given seed before the scene starts, a player (the
// automatic one, or a script) plays it through the event system, each score is printed as it
// changes, then the end panel's figures, and the run ends.
#include <cstdint>
#include <iosfwd>
#include <string>

namespace Quinterra::App {

struct PracticeOptions {
    std::uint32_t seed = 0;
    // Empty: the automatic player; else the script's actions (ParseGameScript).
    std::string script;
    // When set: the folder where "board.png" (after the tenth placement) and "end.png" go.
    std::string pictures;
};

// 0 once the end panel is shown; 1 when the game could not be played to its end.
int RunPractice(const PracticeOptions& options, std::ostream& out, std::ostream& err);

}  // namespace Quinterra::App
