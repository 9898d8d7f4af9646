#pragma once
// The card game's pictures, drawn by the app itself: card faces and back, the column slot, the
// hint arrow, the error marks, the clock's dial, the stack icons and the pictures carrying words in Spanish, French and English.
// Made once per process and shared.
#include <array>
#include <memory>
#include <string>

namespace uikit {
class Sprite;
}

namespace Quinterra::App {

using SpritePtr = std::shared_ptr<uikit::Sprite>;

// A picture carrying words, one per language.
struct WordPictures {
    SpritePtr spanish, french, english;
};

struct GameArt {
    // Faces by suit (hearts, diamonds, spades, clubs) and number - 1.
    std::array<std::array<SpritePtr, 13>, 4> faces;
    SpritePtr back;
    SpritePtr columnSlot;
    SpritePtr arrow;
    SpritePtr table;
    SpritePtr whiteCircle, errorMark;
    // The clock's dial (white, tinted by the blinking) and the end panel's stack icons.
    SpritePtr clockDial, stackOn, stackOff;
    SpritePtr sum21;
    WordPictures wild, fiveCards, bigCombo, superCombo, noBust, exceeded, paused;
};

const GameArt& TheGameArt();

}  // namespace Quinterra::App
