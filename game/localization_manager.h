#pragma once
// The game's own text table (apart from the platform's): for now only the language suffix that
// picks the pictures carrying words.
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/object.h"

class LocalizationManager : public engine::Behaviour {
public:
    // The first live instance, or null.
    static LocalizationManager* instance();
    // The suffix of the live instance, "en" without one.
    static std::string Suffix();

    void Awake() override;
    void OnDestroy() override;

    // "en", "es" or "fr".
    std::string localizationSufix = "en";
};
