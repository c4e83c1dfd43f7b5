/*
 * Keeps one table of key-listing functions and uses it in two ways: to load the values of all
 * listed classes, or only to report their sections and keys. Because both walk the same table, the
 * report matches what a load reads, in the same order.
 */
#include "odctrls/skin/SkinLoaders.h"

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

namespace {

// The class loaders in their fixed order, by the keys each reads.
void (*const LOADERS[])(std::vector<SKIN_SECTION>*) = {
    &CODEditSkin::GetKeys,
    &CODProgressSkin::GetKeys,
    &CODStaticSkin::GetKeys,
    &CODDialogSkin::GetKeys,
    &CODMsgDlgSkin::GetKeys,
    &CODWaitDlgSkin::GetKeys,
    &CODMenuSkin::GetKeys,
    &CODNcMgrWndSkin::GetKeys,
    &CODButtonSkin::GetKeys,
    &CODListBoxSkin::GetKeys,
    &CODToolTipSkin::GetKeys,
    &CODListCtrlSkin::GetKeys,
    &CODComboBoxSkin::GetKeys,
    &CSBContainerWndSkin::GetKeys,
    &CODHeaderCtrlSkin::GetKeys,
    &CODTabCtrlSkin::GetKeys,
    &CODScrollBarCtrlSkin::GetKeys,
    &CODComboListSkin::GetKeys,
};

}  // namespace

// Each class is loaded completely before the next one's keys are requested.
void RunSkinLoaders() {
  for (auto keys : LOADERS) LoadSkinSections(keys);
}

// Reads no theme data and appends to whatever the vector already holds. The returned entries point
// at the live statics, so writing through them changes the classes' values.
void GetAllSkinKeys(std::vector<SKIN_SECTION>* out) {
  for (auto keys : LOADERS) keys(out);
}
