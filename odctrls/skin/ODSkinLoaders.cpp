/*
 * Refreshes the class-wide skin values by calling one static LoadSkin after another; nothing is
 * passed between the calls.
 */
#include "odctrls/skin/ODSkinLoaders.h"

#include "odctrls/skin/ODButtonSkin.h"
#include "odctrls/skin/ODComboBoxSkin.h"
#include "odctrls/skin/ODComboListSkin.h"
#include "odctrls/skin/ODDialogSkin.h"
#include "odctrls/skin/ODEditSkin.h"
#include "odctrls/skin/ODHeaderCtrlSkin.h"
#include "odctrls/skin/ODListBoxSkin.h"
#include "odctrls/skin/ODListCtrlSkin.h"
#include "odctrls/skin/ODMenuSkin.h"
#include "odctrls/skin/ODMsgDlgSkin.h"
#include "odctrls/skin/ODNcMgrWndSkin.h"
#include "odctrls/skin/ODProgressSkin.h"
#include "odctrls/skin/ODScrollBarCtrlSkin.h"
#include "odctrls/skin/ODStaticSkin.h"
#include "odctrls/skin/ODTabCtrlSkin.h"
#include "odctrls/skin/ODToolTipSkin.h"
#include "odctrls/skin/ODWaitDlgSkin.h"
#include "odctrls/skin/SBContainerWndSkin.h"

// CODTxtMovSkin has no call of its own, because CODStaticSkin::LoadSkin reads its section before
// the static control's. A class added to the library needs a line here and an entry in the LOADERS
// table of SkinLoaders.cpp, which holds the same 18 classes in the same order.
void ODRunSkinLoaders() {
  CODEditSkin::LoadSkin();
  CODProgressSkin::LoadSkin();
  CODStaticSkin::LoadSkin();
  CODDialogSkin::LoadSkin();
  CODMsgDlgSkin::LoadSkin();
  CODWaitDlgSkin::LoadSkin();
  CODMenuSkin::LoadSkin();
  CODNcMgrWndSkin::LoadSkin();
  CODButtonSkin::LoadSkin();
  CODListBoxSkin::LoadSkin();
  CODToolTipSkin::LoadSkin();
  CODListCtrlSkin::LoadSkin();
  CODComboBoxSkin::LoadSkin();
  CSBContainerWndSkin::LoadSkin();
  CODHeaderCtrlSkin::LoadSkin();
  CODTabCtrlSkin::LoadSkin();
  CODScrollBarCtrlSkin::LoadSkin();
  CODComboListSkin::LoadSkin();
}
