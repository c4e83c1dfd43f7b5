/*
 * Supplies menus with eight edge image strings and ten colours, and exposes them to LoadSkin as
 * keys of [ODMenu]. The quoted key text, not the field name, is what a skin is matched against, so
 * renaming a field does not affect existing skins while changing the text does.
 */
#include "odctrls/skin/ODMenuSkin.h"

#include "odctrls/skin/SkinKeys.h"
#include "odctrls/skin/SysColor.h"

char CODMenuSkin::EdgeLeftImg[128] = "";
char CODMenuSkin::EdgeRightImg[128] = "";
char CODMenuSkin::EdgeTopImg[128] = "";
char CODMenuSkin::EdgeBottomImg[128] = "";
char CODMenuSkin::EdgeLeftTopImg[128] = "";
char CODMenuSkin::EdgeRightTopImg[128] = "";
char CODMenuSkin::EdgeLeftBottomImg[128] = "";
char CODMenuSkin::EdgeRightBottomImg[128] = "";
COLOR_REF CODMenuSkin::ColumnColor = 0x0000FF;
// TextBkColor, ImageBkColor and ItemBkNormalColor start alike at 0xAFD0E1. If a skin sets
// TextBkColor alone, the other two stay at 0xAFD0E1 and the match is lost.
COLOR_REF CODMenuSkin::TextBkColor = 0xAFD0E1;
COLOR_REF CODMenuSkin::ImageBkColor = 0xAFD0E1;
COLOR_REF CODMenuSkin::SepHiLightColor = 0xECFFFF;
COLOR_REF CODMenuSkin::SepShadowColor = 0x3B5279;
COLOR_REF CODMenuSkin::ItemBkNormalColor = 0xAFD0E1;
// Same value as ItemEdgeMoveColor, so at first the edge does not stand out from the item's fill.
COLOR_REF CODMenuSkin::ItemBkMoveColor = 0x5D7D9C;
COLOR_REF CODMenuSkin::ItemEdgeMoveColor = 0x5D7D9C;
COLOR_REF CODMenuSkin::ItemTextNormalColor = 0xFFFFFF;
// The one colour here that is taken from the system instead of a literal.
COLOR_REF CODMenuSkin::ItemTextDisableColor = SysColor(SYS_COLOR_GRAY_TEXT);

void CODMenuSkin::GetKeys(std::vector<SKIN_SECTION>* out) {
  out->push_back(SKIN_SECTION{"ODMenu", {
      StringKey("EdgeLeftImg", EdgeLeftImg),
      StringKey("EdgeRightImg", EdgeRightImg),
      StringKey("EdgeTopImg", EdgeTopImg),
      StringKey("EdgeBottomImg", EdgeBottomImg),
      StringKey("EdgeLeftTopImg", EdgeLeftTopImg),
      StringKey("EdgeRightTopImg", EdgeRightTopImg),
      StringKey("EdgeLeftBottomImg", EdgeLeftBottomImg),
      StringKey("EdgeRightBottomImg", EdgeRightBottomImg),
      ColorKey("ColumnColor", &ColumnColor),
      ColorKey("TextBkColor", &TextBkColor),
      ColorKey("ImageBkColor", &ImageBkColor),
      ColorKey("SepHiLightColor", &SepHiLightColor),
      ColorKey("SepShadowColor", &SepShadowColor),
      ColorKey("ItemBkNormalColor", &ItemBkNormalColor),
      ColorKey("ItemBkMoveColor", &ItemBkMoveColor),
      ColorKey("ItemEdgeMoveColor", &ItemEdgeMoveColor),
      ColorKey("ItemTextNormalColor", &ItemTextNormalColor),
      ColorKey("ItemTextDisableColor", &ItemTextDisableColor),
  }});
}

void CODMenuSkin::LoadSkin() { LoadSkinSections(&GetKeys); }
