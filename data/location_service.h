#pragma once
// The device's location service as GeoLocalization reads it: started, polled for its status,
// stopped, then asked for the last position. No location SDK exists here, so this is a
// services::StandIn: tests (and a platform module, once one exists) set what it reports; every
// call is recorded ("Start", "Stop", "isEnabledByUser", "status", "lastData").
#include <string>

#include "platform/base/number_format.h"
#include "platform/services/stand_in.h"

namespace Quinterra {

class LocationService : public services::StandIn {
public:
    enum class Status { Stopped, Initializing, Running, Failed };
    struct LocationInfo {
        float latitude = 0.0f;
        float longitude = 0.0f;
    };

    LocationService() : StandIn("LocationService") {}

    // Starting a service the user allows moves it to `startStatus` (Running unless set).
    virtual void Start() {
        Record("Start");
        if (m_enabledByUser) m_status = m_startStatus;
    }
    virtual void Stop() {
        Record("Stop");
        m_status = Status::Stopped;
    }
    virtual bool isEnabledByUser() {
        Record("isEnabledByUser");
        return m_enabledByUser;
    }
    virtual Status status() {
        Record("status");
        return m_status;
    }
    virtual LocationInfo lastData() {
        Record("lastData", {base::ToStringInvariant(m_last.latitude), base::ToStringInvariant(m_last.longitude)});
        return m_last;
    }

    // ---- what the stand-in reports
    void SetEnabledByUser(bool enabled) { m_enabledByUser = enabled; }
    void SetStartStatus(Status status) { m_startStatus = status; }
    void SetStatus(Status status) { m_status = status; }
    void SetLastData(float latitude, float longitude) { m_last = {latitude, longitude}; }

private:
    bool m_enabledByUser = true;
    Status m_startStatus = Status::Running;
    Status m_status = Status::Stopped;
    LocationInfo m_last;
};

}  // namespace Quinterra
