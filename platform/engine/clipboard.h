#pragma once
// The engine's copy buffer. There is no device clipboard here: the buffer holds the last text
// put in and every copy is recorded, in order, for the checks that read them.
#include <string>
#include <vector>

namespace engine {

class Clipboard {
public:
    static std::string systemCopyBuffer();
    static void SetSystemCopyBuffer(std::string text);
    // Every text put in since the last reset, oldest first.
    static std::vector<std::string> copies();
    static void ResetForTests();
};

}  // namespace engine
