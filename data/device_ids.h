#pragma once
// The device's identifiers as the event calls send them: the advertising ids the attribution
// service reports (idfa, gpsadid, adid) and the engine's device id (idfv).
#include <string>

#include "platform/engine/record.h"

namespace Quinterra {

struct DeviceIds {
    std::string idfa;
    std::string idfv;
    std::string gpsadid;
    std::string adid;
    // The attribution service has delivered its ids. Not part of the record's form.
    bool DevicesIdsRefreshed = false;
};

// DevicesIdsRefreshed is run state, not part of the form.
ORVEL_RECORD_UNCOUNTED(DeviceIds, idfa, idfv, gpsadid, adid)

}  // namespace Quinterra
