#pragma once
// Pictures by name, kept for the run. The signed downloads and the image setters come with the
// image cache's own change; the data hub's forwards already store and read here.
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace uikit {
class Texture2D;
}

namespace Quinterra {

class ImageCache {
public:
    // The picture stored under that name, or none.
    std::shared_ptr<uikit::Texture2D> GetImage(std::string_view name) const {
        auto found = m_images.find(name);
        return found == m_images.end() ? nullptr : found->second;
    }
    // A later picture under the same name replaces the earlier one.
    void Add(std::string name, std::shared_ptr<uikit::Texture2D> texture) { m_images[std::move(name)] = std::move(texture); }

private:
    std::map<std::string, std::shared_ptr<uikit::Texture2D>, std::less<>> m_images;
};

}  // namespace Quinterra
