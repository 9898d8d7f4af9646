/*
 * Paints the card game's pictures in memory and hands them out as shared sprites. A drawing helper
 * fills a transparent RasterSurface, often starting from Frame, and passes it to ToSprite. Make
 * runs the helpers to fill one GameArt, and TheGameArt keeps that result for the life of the
 * process, so the painting cost falls on the first call. Coordinates are pixels with y growing
 * upward, which is why a card's top-left rank sits near kCardHeight.
 */
#include "app/game_art.h"

#include <cmath>
#include <vector>

#include "platform/engine/math_types.h"
#include "platform/uikit/raster_surface.h"
#include "platform/uikit/sprite.h"
#include "platform/uikit/text_layout.h"
#include "platform/uikit/texture.h"

namespace Quinterra::App {
namespace {

using engine::Rect;
using engine::Vector2;
using uikit::Color;
using uikit::RasterSurface;
using uikit::TextAnchor;

// The sprite covers the whole surface and has its pivot in the middle, so whoever places it gives
// the centre of the picture. If no sprite could be made, the null pointer is returned as it is.
SpritePtr ToSprite(const RasterSurface& surface, const std::string& name) {
    auto texture = std::make_shared<uikit::Texture2D>(surface.ToTexture());
    SpritePtr sprite = uikit::Sprite::Create(texture, Rect(0, 0, static_cast<float>(surface.width()),
                                                           static_cast<float>(surface.height())),
                                             {0.5f, 0.5f});
    if (sprite) sprite->name = name;
    return sprite;
}

// Rich text is off, so the string is drawn as it stands, and horizontal overflow lets a long word
// run past its rectangle instead of wrapping onto a second line.
void Write(RasterSurface& s, const std::string& text, int size, Color color, Rect rect, TextAnchor anchor,
           bool bold = true) {
    uikit::TextSettings settings;
    settings.fontSize = size;
    settings.color = color;
    settings.richText = false;
    settings.fontStyle = bold ? uikit::FontStyle::Bold : uikit::FontStyle::Normal;
    settings.horizontalOverflow = uikit::HorizontalWrapMode::Overflow;
    s.DrawText(text, settings, rect, anchor);
}

// A card-shaped frame: a border and a face inside it.
void Frame(RasterSurface& s, Color border, Color face, float width) {
    const float w = static_cast<float>(s.width()), h = static_cast<float>(s.height());
    s.FillRect(Rect(0, 0, w, h), border);
    // Painted over the border, so a rim of `width` pixels stays visible: a 180 by 252 card with
    // width 4 gets a face of 172 by 244. With width 0 the face covers the border entirely.
    s.FillRect(Rect(width, width, w - 2 * width, h - 2 * width), face);
}

// Pixels of the drawn picture, separate from the GameLayout constants of the same names, which
// size the card in world units.
constexpr int kCardWidth = 180, kCardHeight = 252;
const char* const kRanks[13] = {"A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};
// The order is a contract: Face takes indexes below 2 as red, and BuildCardTemplate hands faces[0]
// to faces[3] to the heart, diamond, spade and clover fields.
const char* const kSuits[4] = {"\u2665", "\u2666", "\u2660", "\u2663"};

// Expects suit 0 to 3 and number 1 to 13; neither is checked before indexing. Number 1 reads "A"
// from kRanks[0] and 13 reads "K" from kRanks[12].
SpritePtr Face(int suit, int number) {
    RasterSurface s(kCardWidth, kCardHeight, Color::clear());
    Frame(s, Color(0.55f, 0.55f, 0.6f), Color::white(), 4);
    const bool red = suit < 2;
    const Color ink = red ? Color(0.8f, 0.05f, 0.1f) : Color(0.08f, 0.08f, 0.1f);
    const std::string rank = kRanks[number - 1];
    Write(s, rank, 56, ink, Rect(12, kCardHeight - 76, 120, 64), TextAnchor::UpperLeft);
    Write(s, kSuits[suit], 44, ink, Rect(14, kCardHeight - 130, 60, 52), TextAnchor::UpperLeft);
    Write(s, kSuits[suit], 110, ink, Rect(0, 20, kCardWidth, 140), TextAnchor::MiddleCenter, false);
    Write(s, rank, 40, ink, Rect(kCardWidth - 110, 8, 100, 48), TextAnchor::LowerRight);
    // The black jacks, suits 2 and 3 with number 11, get the wild band. It is drawn last and spans
    // y 4 to 38, so it lies over the lower part of the corner rank's box, which starts at y 8.
    if (!red && number == 11) {
        s.FillRect(Rect(4, 4, kCardWidth - 8, 34), Color(0.98f, 0.78f, 0.2f));
        Write(s, "WILD", 26, Color(0.08f, 0.08f, 0.1f), Rect(4, 4, kCardWidth - 8, 34), TextAnchor::MiddleCenter);
    }
    return ToSprite(s, rank + kSuits[suit]);
}

SpritePtr Back() {
    RasterSurface s(kCardWidth, kCardHeight, Color::clear());
    // A dark edge first: in the spread deck only the cards' left edges show.
    Frame(s, Color(0.04f, 0.08f, 0.22f), Color::white(), 3);
    // Inset by 9 where the dark edge is 3 wide, which leaves a white rim of 6 pixels between the
    // two.
    s.FillRect(Rect(9, 9, kCardWidth - 18, kCardHeight - 18), Color(0.12f, 0.25f, 0.62f));
    // Stripes at 45 degrees: a line from (i, 12) to (i + 228, 240) rises as far as it runs.
    // Starting at -252 lets stripes that begin left of the card still cross its upper left corner.
    for (int i = -kCardHeight; i < kCardWidth + kCardHeight; i += 22) {
        const std::vector<Vector2> line = {{static_cast<float>(i), 12.0f},
                                           {static_cast<float>(i + kCardHeight - 24), static_cast<float>(kCardHeight - 12)}};
        s.SetClipRect(Rect(14, 14, kCardWidth - 28, kCardHeight - 28));
        s.DrawLine(line, 3.0f, Color(0.3f, 0.45f, 0.85f));
    }
    // The number is drawn without the stripes' clip rectangle.
    s.ResetClipRect();
    Write(s, "21", 64, Color::white(), Rect(0, 0, kCardWidth, kCardHeight), TextAnchor::MiddleCenter);
    return ToSprite(s, "back");
}

SpritePtr Word(const std::string& text, Color face, Color ink) {
    RasterSurface s(480, 140, Color::clear());
    Frame(s, ink, face, 6);
    Write(s, text, 60, ink, Rect(0, 0, 480, 140), TextAnchor::MiddleCenter);
    return ToSprite(s, text);
}

// The braces fill WordPictures by position, so the order Spanish, French, English must match its
// fields.
WordPictures Words(const std::string& spanish, const std::string& french, const std::string& english, Color face,
                   Color ink) {
    return {Word(spanish, face, ink), Word(french, face, ink), Word(english, face, ink)};
}

SpritePtr Plain(int w, int h, Color border, Color fill, float width, const std::string& name) {
    RasterSurface s(w, h, Color::clear());
    Frame(s, border, fill, width);
    return ToSprite(s, name);
}

SpritePtr Arrow() {
    RasterSurface s(96, 96, Color::clear());
    const Color c(0.98f, 0.78f, 0.2f);
    // The repeated corner (48, 8) folds the quad into a triangle. Its tip is at the bottom, so the
    // arrow points down at the column it hangs over.
    s.FillQuad({Vector2(8, 56), Vector2(48, 8), Vector2(48, 8), Vector2(88, 56)}, c);
    s.FillRect(Rect(34, 56, 28, 36), c);
    return ToSprite(s, "arrow");
}

SpritePtr Circle(Color ring, Color fill, bool cross) {
    RasterSurface s(64, 64, Color::clear());
    std::vector<Vector2> round;
    // Counting to 32 inclusive repeats the first point and closes the ring. Radius 24 with a
    // stroke of 5 reaches 26.5, inside the half width of 32.
    for (int i = 0; i <= 32; ++i) {
        const float a = static_cast<float>(i) / 32.0f * 6.2831853f;
        round.push_back({32 + 24 * std::cos(a), 32 + 24 * std::sin(a)});
    }
    if (fill.a > 0) s.DrawLine(round, 20, fill);
    s.DrawLine(round, 5, ring);
    if (cross) {
        const std::vector<Vector2> a = {{18, 18}, {46, 46}}, b = {{18, 46}, {46, 18}};
        s.DrawLine(a, 7, ring);
        s.DrawLine(b, 7, ring);
    }
    return ToSprite(s, cross ? "error" : "circle");
}

SpritePtr Dial() {
    RasterSurface s(96, 96, Color::clear());
    std::vector<Vector2> round;
    for (int i = 0; i <= 40; ++i) {
        const float a = static_cast<float>(i) / 40.0f * 6.2831853f;
        round.push_back({48 + 38 * std::cos(a), 48 + 38 * std::sin(a)});
    }
    s.DrawLine(round, 8, Color::white());
    // The hands stand at three o'clock: the minute hand goes up from the centre, the shorter hour
    // hand goes right.
    const std::vector<Vector2> minute = {{48, 48}, {48, 78}}, hour = {{48, 48}, {68, 48}};
    s.DrawLine(minute, 7, Color::white());
    s.DrawLine(hour, 7, Color::white());
    s.FillRect(Rect(40, 88, 16, 8), Color::white());
    return ToSprite(s, "dial");
}

// A small closed (filled) or open (outlined) card.
SpritePtr Stack(bool on) {
    return on ? Plain(36, 50, Color(0.98f, 0.78f, 0.2f), Color(0.98f, 0.78f, 0.2f), 0, "stack on")
              : Plain(36, 50, Color(0.55f, 0.57f, 0.65f), Color(0.1f, 0.11f, 0.15f), 4, "stack off");
}

GameArt Make() {
    GameArt art;
    for (int suit = 0; suit < 4; ++suit)
        for (int n = 1; n <= 13; ++n) art.faces[static_cast<std::size_t>(suit)][static_cast<std::size_t>(n - 1)] = Face(suit, n);
    art.back = Back();
    art.columnSlot = Plain(100, 305, Color(1, 1, 1, 0.35f), Color(1, 1, 1, 0.08f), 3, "slot");
    // One flat colour, so 8 by 8 pixels are enough however far the scene stretches it.
    art.table = Plain(8, 8, Color(0.05f, 0.32f, 0.2f), Color(0.05f, 0.32f, 0.2f), 0, "table");
    art.arrow = Arrow();
    art.whiteCircle = Circle(Color::white(), Color::clear(), false);
    art.errorMark = Circle(Color(0.9f, 0.15f, 0.15f), Color::clear(), true);
    art.clockDial = Dial();
    art.stackOn = Stack(true);
    art.stackOff = Stack(false);
    const Color gold(0.98f, 0.78f, 0.2f), ink(0.08f, 0.08f, 0.1f), red(0.85f, 0.1f, 0.12f);
    art.sum21 = Word("21!", gold, ink);
    art.wild = Words("COMODÍN", "JOKER", "WILD", gold, ink);
    art.fiveCards = Words("5 CARTAS", "5 CARTES", "5 CARDS", gold, ink);
    art.bigCombo = Words("¡COMBO!", "COMBO !", "COMBO!", gold, ink);
    art.superCombo = Words("¡SÚPER COMBO!", "SUPER COMBO !", "SUPER COMBO!", gold, ink);
    art.noBust = Words("SIN PASARSE", "SANS DÉPASSER", "NO BUST", gold, ink);
    art.exceeded = Words("¡TE PASASTE!", "DÉPASSÉ !", "BUST!", Color::white(), red);
    art.paused = Words("EN PAUSA", "EN PAUSE", "PAUSED", gold, ink);
    return art;
}

}  // namespace

const GameArt& TheGameArt() {
    // A function-local static is initialised once even with several threads calling, and its
    // shared pointers keep the sprites alive after a scene drops them.
    static const GameArt art = Make();
    return art;
}

}  // namespace Quinterra::App
