#pragma once
// The device location component on the platform manager's object. The location look-up and the
// reverse geocoding come with the geolocation service (iPhone only).
#include "platform/engine/component.h"

namespace Quinterra {

class GeoLocalization : public engine::Behaviour {};

}  // namespace Quinterra
