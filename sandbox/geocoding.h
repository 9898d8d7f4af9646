#pragma once
// The reverse-geocoding service the app asks for the device's country: GET "v1/reverse.php" on
// the content host (unsigned), query key, lat, lon, format=json, answering {"address": {"city",
// "country", "country_code"}} for a seeded position. Every raw query is kept. Thread-safe.
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace sandbox {

class Sandbox;

class Geocoding {
public:
    struct Place {
        std::string city;
        std::string country;
        std::string country_code;
    };

    void Install(Sandbox& sandbox);

    // The position as the query writes it ("40.4168", "-3.7038").
    void SeedPosition(std::string lat, std::string lon, Place place);
    // Non-empty: a query with another key is refused (401).
    void SetKey(std::string key);
    // Every query received, raw, in order.
    std::vector<std::string> Queries() const;
    void Clear();

private:
    mutable std::mutex m_mutex;
    std::map<std::pair<std::string, std::string>, Place> m_places;
    std::string m_key;
    std::vector<std::string> m_queries;
};

}  // namespace sandbox
