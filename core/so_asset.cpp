/*
 * Reads a colour from asset JSON, either through the HTML colour parser or as a record of
 * channels.
 */
#include "core/so_asset.h"

#include "platform/uikit/color.h"

namespace Quinterra::SO::asset_detail {
namespace {

struct ColorFields {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;
};
ORVEL_RECORD(ColorFields, r, g, b, a)

}  // namespace

bool ReadValue(const engine::Json& json, uikit::Color& out, std::string& error) {
    if (json.is_string()) {
        uikit::Color parsed;
        if (!uikit::ColorUtility::TryParseHtmlString(json.get_ref<const std::string&>(), parsed)) {
            error = "not a colour: " + json.get<std::string>();
            return false;
        }
        out = parsed;
        return true;
    }
    // Channels left out keep the defaults: r, g and b alone give alpha 1.
    ColorFields fields;
    // Resolves to the template overload, so this does not recurse.
    if (!ReadValue(json, fields, error)) return false;
    out = uikit::Color(fields.r, fields.g, fields.b, fields.a);
    return true;
}

}  // namespace Quinterra::SO::asset_detail
