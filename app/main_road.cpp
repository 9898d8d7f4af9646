#include "app/main_road.h"

namespace Quinterra {

// Nothing is built beyond start-up yet: the road ends as soon as it begins.
engine::Routine MainRoad() { co_return; }

}  // namespace Quinterra
