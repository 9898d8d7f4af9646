#pragma once
// An outside-service module (attribution, engagement): a component of a module template that
// the launcher starts once the platform manager is initialised.
#include "core/quinterra_settings.h"

namespace Quinterra {

class IModule {
public:
    virtual ~IModule() = default;
    // Starts the module for the settings' environment and build type.
    virtual void SetEnviroment(ENVIRONMENT environment, BUILD_TYPE buildType) = 0;
};

}  // namespace Quinterra
