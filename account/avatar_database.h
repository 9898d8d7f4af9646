#pragma once
// The built-in avatar pictures (entry 0 is the default one a player without an avatar address
// shows) and the one way an avatar's address is made from the player's avatar repository.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ui/ui_shell_root.h"

namespace Quinterra {

class AvatarDatabase : public AvatarPictures {
public:
    std::vector<std::shared_ptr<uikit::Sprite>> avatars;

    // An index past the end (or below 0) gives the first picture; an empty list gives none.
    std::shared_ptr<uikit::Sprite> GetAvatar(int index) const override;
    int Lenght() const override { return static_cast<int>(avatars.size()); }
};

// repo + "/" + file, the file percent-encoded as one path segment (a "." or ".." segment
// too), so a server's file name cannot change the address's shape. "" when either is empty.
std::string AvatarAddress(std::string_view repo, std::string_view file);

}  // namespace Quinterra
