#pragma once
// The asset registry: records kept as JSON files in the assets folder, each read once and
// shared. Load returns the one instance of a name, so writers change it in place and every
// reader sees the change. A missing or malformed file is logged and gives a default record.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>

#include "platform/engine/debug.h"
#include "platform/engine/record.h"

namespace engine {

using AssetJson = Json;

// How a record of type T is read from its asset's JSON. The default reads an ORVEL_RECORD with
// record.h's rules (and logs what is wrong); specialise it for records that read themselves
// another way.
template <class T>
struct AssetParser {
    static bool Parse(const AssetJson& json, T& out) {
        std::optional<T> record = ReadRecord<T>(json);
        if (!record) return false;
        out = std::move(*record);
        return true;
    }
};

class Assets {
public:
    template <class T>
    using Parser = std::function<bool(const AssetJson&, T&)>;

    // The file of an asset: <assets folder>/<name>.json. Empty for a name that would leave
    // the folder.
    static std::string PathOf(std::string_view name);
    // A file inside the assets folder, or empty when `relative` would leave it.
    static std::string Resolve(std::string_view relative);

    template <class T>
    static T& Load(const std::string& name, const Parser<T>& parse) {
        const std::type_index type(typeid(T));
        if (void* found = Find(name, type)) return *static_cast<T*>(found);
        auto record = std::make_shared<T>();
        if (std::optional<AssetJson> json = ReadJson(name)) {
            T parsed{};
            if (parse(*json, parsed))
                *record = std::move(parsed);
            else
                Debug::LogError("Assets: \"" + name + "\" does not hold a valid record; using defaults");
        }
        return *static_cast<T*>(Insert(name, type, std::static_pointer_cast<void>(record)));
    }

    template <class T>
    static T& Load(const std::string& name) {
        return Load<T>(name, Parser<T>(&AssetParser<T>::Parse));
    }

    static bool IsLoaded(const std::string& name);
    // Forgets every loaded record; references taken before dangle. For tests only.
    static void ResetForTests();

private:
    static void* Find(const std::string& name, std::type_index type);
    // Keeps the first record stored under (name, type) when two threads raced to load it.
    static void* Insert(const std::string& name, std::type_index type, std::shared_ptr<void> record);
    static std::optional<AssetJson> ReadJson(const std::string& name);
};

}  // namespace engine
