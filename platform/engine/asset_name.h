#pragma once
// A record field that names another asset: a template, sprite, clip, font or text resource.
// In the JSON it is the name as a string; Get resolves it through AssetResolver<Kind>, which the
// folder owning the kind specialises beside the kind (engine: templates and text resources
// below; uikit: Sprite in sprites.h, Font in font.h; media: AudioClip in audio.h), so engine
// never includes the folders above it. Resolvers share what they load: asking twice gives the
// same instance.
//
//   struct Country { std::string iso; engine::AssetName<uikit::Sprite> flag; };
//   ORVEL_RECORD(Country, iso, flag)
//   std::shared_ptr<uikit::Sprite> sprite = country.flag.Get();  // null for "" or a missing file
#include <optional>
#include <string>
#include <utility>

#include "platform/engine/record.h"
#include "platform/engine/template_registry.h"

namespace engine {

// Left undefined: a field of a kind whose owner's header is not included does not compile.
template <class Kind>
struct AssetResolver;

template <class Kind>
class AssetName {
public:
    AssetName() = default;
    AssetName(std::string name) : m_name(std::move(name)) {}  // NOLINT: a name reads as one
    AssetName(const char* name) : m_name(name) {}            // NOLINT

    const std::string& name() const { return m_name; }
    bool empty() const { return m_name.empty(); }

    // What the name refers to; the resolver's empty answer for an empty or unknown name.
    decltype(auto) Get() const { return AssetResolver<Kind>::Resolve(m_name); }

    friend bool operator==(const AssetName&, const AssetName&) = default;

    // The record helpers read and write the field as its name; anything but a string fails the
    // read with the field's path.
    template <class J>
    friend void to_json(J& json, const AssetName& field) {
        json = field.m_name;
    }
    template <class J>
    friend void from_json(const J& json, AssetName& field) {
        if (!json.is_string()) record_detail::WrongType("string", json);
        field.m_name = json.template get<std::string>();
    }

private:
    std::string m_name;
};

// Kinds the engine itself resolves.
struct Template;      // a registered template: Get gives its builder, null when none is registered
struct TextResource;  // a text in the assets folder (Resources::TryLoadText): nullopt when absent

template <>
struct AssetResolver<Template> {
    static const TemplateRegistry::Builder* Resolve(const std::string& name);
};

template <>
struct AssetResolver<TextResource> {
    static std::optional<std::string> Resolve(const std::string& name);
};

using TemplateName = AssetName<Template>;
using TextResourceName = AssetName<TextResource>;

}  // namespace engine
