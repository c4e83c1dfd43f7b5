/*
 * Holds the progress bar's start-up look: background, text and border, then the bar and grow
 * images, then the blocks. Images come in pairs, a plain name and a Vert one. GetKeys binds all of
 * these values to [ODProgress] and LoadSkin hands that list to the loader, which writes the
 * statics directly, so code that reads them afterwards sees the new values.
 */
#include "odctrls/skin/ODProgressSkin.h"

#include "odctrls/skin/SkinKeys.h"
#include "odctrls/skin/SysColor.h"

COLOR_REF CODProgressSkin::BkgndColor = SysColor(SYS_COLOR_BTN_FACE);
COLOR_REF CODProgressSkin::TextColor = SysColor(SYS_COLOR_BTN_TEXT);
COLOR_REF CODProgressSkin::TextOnBarColor = SysColor(SYS_COLOR_CAPTION_TEXT);
// Start and end are equal, so a blend between them gives one flat colour until a skin sets them
// apart.
COLOR_REF CODProgressSkin::BarStartColor = 0x00FF0000;
COLOR_REF CODProgressSkin::BarEndColor = 0x00FF0000;
int CODProgressSkin::BkMode = 0;
int CODProgressSkin::PrgMode = 0;
COLOR_REF CODProgressSkin::BorderColor = 0x00FFFFFF;
int CODProgressSkin::BorderWidth = 1;
char CODProgressSkin::BkImg[128] = "";
// Has its own key and is not derived from BkImg, so a skin that changes BkImg alone leaves this
// one as it was.
char CODProgressSkin::VertBkImg[128] = "";
char CODProgressSkin::BarImg[128] = "";
char CODProgressSkin::VertBarImg[128] = "";
char CODProgressSkin::GrowImg[128] = "";
char CODProgressSkin::VertGrowImg[128] = "";
// BlockEdgeColor and BlockEdgeHIColor start alike at 0x00875A32, so at first just the face differs
// between the two sets: 0x00DCBEA0 against 0x00FFDCBE.
COLOR_REF CODProgressSkin::BlockEdgeColor = 0x00875A32;
COLOR_REF CODProgressSkin::BlockFaceColor = 0x00DCBEA0;
COLOR_REF CODProgressSkin::BlockEdgeHIColor = 0x00875A32;
COLOR_REF CODProgressSkin::BlockFaceHIColor = 0x00FFDCBE;
int CODProgressSkin::BlockFill = 0;
int CODProgressSkin::BlockCount = 20;
int CODProgressSkin::BlockSmooth = 5;
int CODProgressSkin::BlockSpace = 1;
int CODProgressSkin::BlockMode = 0;
char CODProgressSkin::BlockImg[128] = "";
char CODProgressSkin::VertBlockImg[128] = "";

void CODProgressSkin::GetKeys(std::vector<SKIN_SECTION>* out) {
  out->push_back(SKIN_SECTION{"ODProgress", {
      ColorKey("BkgndColor", &BkgndColor),
      ColorKey("TextColor", &TextColor),
      ColorKey("TextOnBarColor", &TextOnBarColor),
      ColorKey("BarStartColor", &BarStartColor),
      ColorKey("BarEndColor", &BarEndColor),
      NumberKey("BkMode", &BkMode),
      NumberKey("PrgMode", &PrgMode),
      ColorKey("BorderColor", &BorderColor),
      NumberKey("BorderWidth", &BorderWidth),
      StringKey("BkImg", BkImg),
      StringKey("VertBkImg", VertBkImg),
      StringKey("BarImg", BarImg),
      StringKey("VertBarImg", VertBarImg),
      StringKey("GrowImg", GrowImg),
      StringKey("VertGrowImg", VertGrowImg),
      ColorKey("BlockEdgeColor", &BlockEdgeColor),
      ColorKey("BlockFaceColor", &BlockFaceColor),
      ColorKey("BlockEdgeHIColor", &BlockEdgeHIColor),
      ColorKey("BlockFaceHIColor", &BlockFaceHIColor),
      NumberKey("BlockFill", &BlockFill),
      NumberKey("BlockCount", &BlockCount),
      NumberKey("BlockSmooth", &BlockSmooth),
      NumberKey("BlockSpace", &BlockSpace),
      NumberKey("BlockMode", &BlockMode),
      StringKey("BlockImg", BlockImg),
      StringKey("VertBlockImg", VertBlockImg),
  }});
}

void CODProgressSkin::LoadSkin() { LoadSkinSections(&GetKeys); }
