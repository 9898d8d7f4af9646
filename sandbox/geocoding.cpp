#include "sandbox/geocoding.h"

#include "sandbox/sandbox.h"

#include <nlohmann/json.hpp>

namespace sandbox {

void Geocoding::Install(Sandbox& sandbox) {
    sandbox.AddRoute(HostKind::ContentHost, "GET", "v1/reverse.php", [this](const Request& request) {
        const auto key = request.QueryParameter("key");
        const auto lat = request.QueryParameter("lat");
        const auto lon = request.QueryParameter("lon");
        std::lock_guard lock(m_mutex);
        m_queries.push_back(request.query);
        if (!key || (!m_key.empty() && *key != m_key))
            return Response::Error(401, "InvalidKey", "Invalid key");
        if (!lat || !lon || request.QueryParameter("format") != "json")
            return Response::Error(400, "BadRequest", "lat, lon and format=json are needed");
        auto found = m_places.find({*lat, *lon});
        if (found == m_places.end()) return Response::Error(404, "NotFound", "Unable to geocode");
        nlohmann::ordered_json address{{"city", found->second.city},
                                       {"country", found->second.country},
                                       {"country_code", found->second.country_code}};
        return Response::Json(200, nlohmann::ordered_json{{"address", address}}.dump());
    });
}

void Geocoding::SeedPosition(std::string lat, std::string lon, Place place) {
    std::lock_guard lock(m_mutex);
    m_places[{std::move(lat), std::move(lon)}] = std::move(place);
}

void Geocoding::SetKey(std::string key) {
    std::lock_guard lock(m_mutex);
    m_key = std::move(key);
}

std::vector<std::string> Geocoding::Queries() const {
    std::lock_guard lock(m_mutex);
    return m_queries;
}

void Geocoding::Clear() {
    std::lock_guard lock(m_mutex);
    m_queries.clear();
    m_places.clear();
}

}  // namespace sandbox
