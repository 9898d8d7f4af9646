/*
 * Turns a stored name into a template's builder or a text's contents, looking it up afresh on
 * every call.
 */
#include "platform/engine/asset_name.h"

#include "platform/engine/debug.h"
#include "platform/engine/resources.h"

namespace engine {

const TemplateRegistry::Builder* AssetResolver<Template>::Resolve(const std::string& name) {
    // An empty name means the field was left unset, so it yields null without logging an error.
    if (name.empty()) return nullptr;
    const TemplateRegistry::Builder* builder = TemplateRegistry::Find(name);
    if (!builder) Debug::LogError("Assets: no template \"" + name + "\"");
    return builder;
}

std::optional<std::string> AssetResolver<TextResource>::Resolve(const std::string& name) {
    if (name.empty()) return std::nullopt;
    std::optional<std::string> text = Resources::TryLoadText(name);
    if (!text) Debug::LogError("Assets: no text resource \"" + name + "\"");
    return text;
}

}  // namespace engine
