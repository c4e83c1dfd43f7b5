#include "odctrls/skin/ODMenuSkin.h"

#include "odctrls/skin/ODSkinKeys.h"
#include "odctrls/skin/ODSysColor.h"

char CODMenuSkin::EdgeLeftImg[128] = "";
char CODMenuSkin::EdgeRightImg[128] = "";
char CODMenuSkin::EdgeTopImg[128] = "";
char CODMenuSkin::EdgeBottomImg[128] = "";
char CODMenuSkin::EdgeLeftTopImg[128] = "";
char CODMenuSkin::EdgeRightTopImg[128] = "";
char CODMenuSkin::EdgeLeftBottomImg[128] = "";
char CODMenuSkin::EdgeRightBottomImg[128] = "";
ODColorRef CODMenuSkin::ColumnColor = 0x0000FF;
ODColorRef CODMenuSkin::TextBkColor = 0xAFD0E1;
ODColorRef CODMenuSkin::ImageBkColor = 0xAFD0E1;
ODColorRef CODMenuSkin::SepHiLightColor = 0xECFFFF;
ODColorRef CODMenuSkin::SepShadowColor = 0x3B5279;
ODColorRef CODMenuSkin::ItemBkNormalColor = 0xAFD0E1;
ODColorRef CODMenuSkin::ItemBkMoveColor = 0x5D7D9C;
ODColorRef CODMenuSkin::ItemEdgeMoveColor = 0x5D7D9C;
ODColorRef CODMenuSkin::ItemTextNormalColor = 0xFFFFFF;
ODColorRef CODMenuSkin::ItemTextDisableColor = ODSysColor(kODColorGrayText);

void CODMenuSkin::GetKeys(std::vector<ODSkinSection>* out) {
  out->push_back(ODSkinSection{"ODMenu", {
      ODStringKey("EdgeLeftImg", EdgeLeftImg),
      ODStringKey("EdgeRightImg", EdgeRightImg),
      ODStringKey("EdgeTopImg", EdgeTopImg),
      ODStringKey("EdgeBottomImg", EdgeBottomImg),
      ODStringKey("EdgeLeftTopImg", EdgeLeftTopImg),
      ODStringKey("EdgeRightTopImg", EdgeRightTopImg),
      ODStringKey("EdgeLeftBottomImg", EdgeLeftBottomImg),
      ODStringKey("EdgeRightBottomImg", EdgeRightBottomImg),
      ODColorKey("ColumnColor", &ColumnColor),
      ODColorKey("TextBkColor", &TextBkColor),
      ODColorKey("ImageBkColor", &ImageBkColor),
      ODColorKey("SepHiLightColor", &SepHiLightColor),
      ODColorKey("SepShadowColor", &SepShadowColor),
      ODColorKey("ItemBkNormalColor", &ItemBkNormalColor),
      ODColorKey("ItemBkMoveColor", &ItemBkMoveColor),
      ODColorKey("ItemEdgeMoveColor", &ItemEdgeMoveColor),
      ODColorKey("ItemTextNormalColor", &ItemTextNormalColor),
      ODColorKey("ItemTextDisableColor", &ItemTextDisableColor),
  }});
}

void CODMenuSkin::LoadSkin() { ODLoadSkinSections(&GetKeys); }
