#include "odctrls/skin/ODProgressSkin.h"

#include "odctrls/skin/ODSkinKeys.h"
#include "odctrls/skin/ODSysColor.h"

ODColorRef CODProgressSkin::BkgndColor = ODSysColor(kODColorBtnFace);
ODColorRef CODProgressSkin::TextColor = ODSysColor(kODColorBtnText);
ODColorRef CODProgressSkin::TextOnBarColor = ODSysColor(kODColorCaptionText);
ODColorRef CODProgressSkin::BarStartColor = 0x00FF0000;
ODColorRef CODProgressSkin::BarEndColor = 0x00FF0000;
int CODProgressSkin::BkMode = 0;
int CODProgressSkin::PrgMode = 0;
ODColorRef CODProgressSkin::BorderColor = 0x00FFFFFF;
int CODProgressSkin::BorderWidth = 1;
char CODProgressSkin::BkImg[128] = "";
char CODProgressSkin::VertBkImg[128] = "";
char CODProgressSkin::BarImg[128] = "";
char CODProgressSkin::VertBarImg[128] = "";
char CODProgressSkin::GrowImg[128] = "";
char CODProgressSkin::VertGrowImg[128] = "";
ODColorRef CODProgressSkin::BlockEdgeColor = 0x00875A32;
ODColorRef CODProgressSkin::BlockFaceColor = 0x00DCBEA0;
ODColorRef CODProgressSkin::BlockEdgeHIColor = 0x00875A32;
ODColorRef CODProgressSkin::BlockFaceHIColor = 0x00FFDCBE;
int CODProgressSkin::BlockFill = 0;
int CODProgressSkin::BlockCount = 20;
int CODProgressSkin::BlockSmooth = 5;
int CODProgressSkin::BlockSpace = 1;
int CODProgressSkin::BlockMode = 0;
char CODProgressSkin::BlockImg[128] = "";
char CODProgressSkin::VertBlockImg[128] = "";

void CODProgressSkin::GetKeys(std::vector<ODSkinSection>* out) {
  out->push_back(ODSkinSection{"ODProgress", {
      ODColorKey("BkgndColor", &BkgndColor),
      ODColorKey("TextColor", &TextColor),
      ODColorKey("TextOnBarColor", &TextOnBarColor),
      ODColorKey("BarStartColor", &BarStartColor),
      ODColorKey("BarEndColor", &BarEndColor),
      ODNumberKey("BkMode", &BkMode),
      ODNumberKey("PrgMode", &PrgMode),
      ODColorKey("BorderColor", &BorderColor),
      ODNumberKey("BorderWidth", &BorderWidth),
      ODStringKey("BkImg", BkImg),
      ODStringKey("VertBkImg", VertBkImg),
      ODStringKey("BarImg", BarImg),
      ODStringKey("VertBarImg", VertBarImg),
      ODStringKey("GrowImg", GrowImg),
      ODStringKey("VertGrowImg", VertGrowImg),
      ODColorKey("BlockEdgeColor", &BlockEdgeColor),
      ODColorKey("BlockFaceColor", &BlockFaceColor),
      ODColorKey("BlockEdgeHIColor", &BlockEdgeHIColor),
      ODColorKey("BlockFaceHIColor", &BlockFaceHIColor),
      ODNumberKey("BlockFill", &BlockFill),
      ODNumberKey("BlockCount", &BlockCount),
      ODNumberKey("BlockSmooth", &BlockSmooth),
      ODNumberKey("BlockSpace", &BlockSpace),
      ODNumberKey("BlockMode", &BlockMode),
      ODStringKey("BlockImg", BlockImg),
      ODStringKey("VertBlockImg", VertBlockImg),
  }});
}

void CODProgressSkin::LoadSkin() { ODLoadSkinSections(&GetKeys); }
