#pragma once
// The play page as the lobby's popups drive it: scroll to the footer, collapse or expand the
// sections, find a section and animate it to a record, open the footer's code entry. The page
// (LAYOUT_PLAY) implements it; until its content lands a recording stand-in does.
#include "lobby/play_section_type.h"
#include "platform/engine/routine.h"

namespace Quinterra {

struct PlayBaseModeData;

class IPlaySection {
public:
    virtual ~IPlaySection() = default;
    // The record of the play cell at `index` (the banner cell not counted), or none.
    virtual const PlayBaseModeData* GetPlayCellRecord(int index) const = 0;
    // Run by its caller: scrolls the page to this section when it has a cell for `record`, and
    // ends when the movement has.
    virtual engine::Routine AnimateTo(const PlayBaseModeData* record) = 0;
};

class ILayoutPlayFooter {
public:
    virtual ~ILayoutPlayFooter() = default;
    virtual void OpenCodeInputPopUp() = 0;
};

class ILayoutPlay {
public:
    virtual ~ILayoutPlay() = default;
    virtual void ScrollToBottom() = 0;
    virtual void SetCollapsedSections(bool collapsed) = 0;
    // The first section of that type, or none.
    virtual IPlaySection* GetPlaySection(PlaySectionType type) = 0;
    // The tournament-code footer, or none.
    virtual ILayoutPlayFooter* GetFooter() = 0;
};

}  // namespace Quinterra
