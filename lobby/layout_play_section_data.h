#pragma once
// The content of one section of the play page: its cells, in display order. The modes are
// shared: a cell, a gate action or a view that still holds one keeps it alive after the
// section has been cleared.
#include <memory>
#include <vector>

namespace Quinterra {

class PlayBaseMode;

struct LayoutPlaySectionData {
    std::vector<std::shared_ptr<PlayBaseMode>> Cells;
};

}  // namespace Quinterra
