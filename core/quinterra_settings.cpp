#include "core/quinterra_settings.h"

namespace Quinterra {

std::string_view ToString(ENVIRONMENT environment) {
    switch (environment) {
        case ENVIRONMENT::SAND_BOX: return "SAND_BOX";
        case ENVIRONMENT::PRODUCTION: return "PRODUCTION";
        case ENVIRONMENT::BETA: return "BETA";
        case ENVIRONMENT::DEVELOPMENT: return "DEVELOPMENT";
    }
    return {};
}

std::string LowerCaseName(ENVIRONMENT environment) {
    std::string name(ToString(environment));
    for (char& c : name)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return name;
}

std::string_view ToString(BUILD_TYPE buildType) {
    switch (buildType) {
        case BUILD_TYPE::Full: return "Full";
        case BUILD_TYPE::NoPayments: return "NoPayments";
    }
    return {};
}

}  // namespace Quinterra
