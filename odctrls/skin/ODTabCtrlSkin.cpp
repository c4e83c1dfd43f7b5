/*
 * Holds the starting values of the tab control's skin and the table that maps key names to them.
 * LoadSkin hands the table builder to LoadSkinSections, which writes through the stored pointers.
 */
#include "odctrls/skin/ODTabCtrlSkin.h"

#include "odctrls/skin/SkinKeys.h"

// Colours are 0x00BBGGRR as in Windows, so 0x143057 is red 0x57, green 0x30, blue 0x14, a brown.
COLOR_REF CODTabCtrlSkin::ColorBorder = 0x143057;
COLOR_REF CODTabCtrlSkin::ColorSelTab = 0xDCF3FF;
COLOR_REF CODTabCtrlSkin::ColorBackTab = 0xB5D1E2;
COLOR_REF CODTabCtrlSkin::ColorTabText = 0;
COLOR_REF CODTabCtrlSkin::ColorBackTabText = 0;
int CODTabCtrlSkin::DefBkImage = 0;
int CODTabCtrlSkin::FlipLeftOutImage = 0;
int CODTabCtrlSkin::FlipLeftInImage = 0;
int CODTabCtrlSkin::FlipRightOutImage = 0;
int CODTabCtrlSkin::FlipRightInImage = 0;
int CODTabCtrlSkin::FlipTopOutImage = 0;
int CODTabCtrlSkin::FlipTopInImage = 0;
int CODTabCtrlSkin::FlipBottomOutImage = 0;
int CODTabCtrlSkin::FlipBottomInImage = 0;

// Appends to the list without clearing it, so one vector can collect several classes. The entries
// point at the statics themselves, and a wrong pairing of name and variable would compile
// unnoticed.
void CODTabCtrlSkin::GetKeys(std::vector<SKIN_SECTION>* out) {
  out->push_back(SKIN_SECTION{"ODTabCtrl", {
      ColorKey("ColorBorder", &ColorBorder),
      ColorKey("ColorSelTab", &ColorSelTab),
      ColorKey("ColorBackTab", &ColorBackTab),
      ColorKey("ColorTabText", &ColorTabText),
      ColorKey("ColorBackTabText", &ColorBackTabText),
      NumberKey("DefBkImage", &DefBkImage),
      NumberKey("FlipLeftOutImage", &FlipLeftOutImage),
      NumberKey("FlipLeftInImage", &FlipLeftInImage),
      NumberKey("FlipRightOutImage", &FlipRightOutImage),
      NumberKey("FlipRightInImage", &FlipRightInImage),
      NumberKey("FlipTopOutImage", &FlipTopOutImage),
      NumberKey("FlipTopInImage", &FlipTopInImage),
      NumberKey("FlipBottomOutImage", &FlipBottomOutImage),
      NumberKey("FlipBottomInImage", &FlipBottomInImage),
  }});
}

void CODTabCtrlSkin::LoadSkin() { LoadSkinSections(&GetKeys); }
