#pragma once
// Text resources by name, read from the assets folder once and shared.
#include <optional>
#include <string>

namespace engine {

class Resources {
public:
    // The text of assets/<name>, trying the name as given and then with .txt, .json, .csv,
    // .xml and .bytes; empty (and logged) when there is none.
    static std::string LoadText(const std::string& name);
    static std::optional<std::string> TryLoadText(const std::string& name);
    static void ResetForTests();
};

}  // namespace engine
