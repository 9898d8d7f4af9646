/*
 * Picks an avatar picture by position and joins a repository and a file name into an address.
 */
#include "account/avatar_database.h"

#include "platform/base/encoding.h"

namespace Quinterra {

std::shared_ptr<uikit::Sprite> AvatarDatabase::GetAvatar(int index) const {
    if (avatars.empty()) return nullptr;
    return index >= 0 && index < Lenght() ? avatars[index] : avatars.front();
}

std::string AvatarAddress(std::string_view repo, std::string_view file) {
    if (repo.empty() || file.empty()) return {};
    std::string address(repo);
    address += '/';
    if (file == "." || file == "..") {
        // Each dot is written out in encoded form, so ".." becomes "%2E%2E".
        for (std::size_t i = 0; i < file.size(); ++i) address += "%2E";
    } else {
        base::AppendPercentEncoded(address, file);
    }
    return address;
}

}  // namespace Quinterra
