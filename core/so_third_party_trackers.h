#pragma once
// The list of outside-service modules the launcher starts, in order: templates whose root
// carries an IModule component. Asset data: {"m_modulesTemplates": [template names]}.
#include <string>
#include <vector>

#include "core/so_asset.h"
#include "core/so_records.h"

namespace Quinterra::SO {

class SO_ThirdPartyTrackers : public DynamicDataAsset {
public:
    std::vector<SceneObjectTemplate> m_modulesTemplates;

    bool Read(const engine::Json& json, std::string& error) {
        return asset_detail::ReadField(json, "m_modulesTemplates", m_modulesTemplates, error);
    }
};

}  // namespace Quinterra::SO
