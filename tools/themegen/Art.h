// Colours and drawing pieces shared by the theme's pictures.
#pragma once

#include <string>
#include <vector>

#include "tools/imagegen/ImageGen.h"

namespace themegen {

using imagegen::Font;
using imagegen::Image;
using imagegen::Rgb;

const Rgb kIvory = {246, 240, 222};
const Rgb kIvoryShade = {214, 200, 168};
const Rgb kBack = {28, 122, 70};
const Rgb kBackLight = {62, 160, 98};
const Rgb kBackDark = {14, 78, 44};
const Rgb kFelt = {22, 104, 62};
const Rgb kFeltDark = {10, 64, 38};
const Rgb kWood = {112, 64, 30};
const Rgb kWoodDark = {62, 32, 14};
const Rgb kGold = {236, 196, 96};
const Rgb kPanel = {24, 44, 40};
const Rgb kText = {240, 232, 200};

// The table cloth over a rectangle.
void Felt(Image& img, int x, int y, int w, int h, int seed);
// A wooden rim of the given thickness inside the rectangle.
void WoodFrame(Image& img, int x, int y, int w, int h, int thick, int seed);
// Magenta outside a rounded rectangle of radius r: what a window region cuts.
void KeyCorners(Image& img, int r);
// A game window's background: dark panel, gold line, title bar, key corners.
Image WindowPanel(int w, int h, const std::string& title, const Font& font);
// A rounded translucent-looking info box drawn opaque, on magenta.
void InfoBox(Image& img, int x, int y, int w, int h, const Rgb& fill, const Rgb& line);

// Button looks: normal, hover (lit), pressed, disabled, and the second
// normal image of a blinking button (glow).
enum ButtonState { BTN_NORMAL, BTN_HOVER, BTN_PRESSED, BTN_DISABLED, BTN_GLOW };
struct ButtonStyle {
  Rgb top, bottom, textColour;
  float textPx;
  Rgb halo;  // drawn round the label
};
ButtonStyle ActionStyle();
ButtonStyle ToolStyle();
ButtonStyle PlainStyle();
// Dark, for a blank strip that the window writes a light caption over.
ButtonStyle CaptionStyle();
// One button image, magenta outside its rounded shape.
Image ButtonCell(int w, int h, const std::string& label, ButtonState state, const ButtonStyle& style,
                 const Font& font);
// A strip of buttons from per-cell labels and states.
Image ButtonStrip(int w, int h, const std::vector<std::string>& labels, const std::vector<ButtonState>& states,
                  const ButtonStyle& style, const Font& font);
// The common strips: 4 cells (normal, hover, pressed, disabled), 5 cells
// (normal, glowing normal, hover, pressed, disabled) and the 8-cell toggle
// (the on look's four, then the off look's four).
Image Strip4(int w, int h, const std::string& label, const ButtonStyle& style, const Font& font);
Image Strip5(int w, int h, const std::string& label, const ButtonStyle& style, const Font& font);
Image Strip8(int w, int h, const std::string& on, const std::string& off, const ButtonStyle& style,
             const Font& font);

// An upright face drawn large (160 x 176): suit 0-6 and rank as the tile
// codes give them, suit 7 the back.
Image DrawFaceMaster(int suit, int rank, const Font& font);

}  // namespace themegen
