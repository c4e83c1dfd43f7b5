// What the fan helper's Wine tests share: the test frame with an own hand
// of the test's tiles, the helper created over it, clicks on its slots that
// answer the picker, and screenshots of the table round a window.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gamewnd/fanhelper/FanHelperWnd.h"
#include "gamewnd/fanhelper/tests/ModalDriver.h"
#include "gamewnd/tests/TestFrame.h"
#include "mahjong/MahJongPlayer.h"

namespace fhtest {

// A tile text as the judge tests write it ("123m 55z"), as tiles.
std::vector<TILE_INFO> Tiles(const char* text, uint32_t hun = 0);
// Where the picker shows a tile kind (client coordinates of the picker).
POINT PickerPoint(int suit, int rank);
// The table round a window, written as a screenshot; no magenta may show.
void Shoot(CTestFrame& frame, HWND wnd, const char* name);
// Pixels near a colour inside a rectangle of a window's own picture.
int CountColour(HWND wnd, const RECT& r, COLORREF c);

// The test frame; with m_nPadLines it lengthens the judge's fan list to
// that many lines (copies of the last with other fan numbers): the rules'
// judge gives no hand more than 8 lines, and the list's paging needs more.
class CFanListFrame : public CTestFrame {
 public:
  void ComputeFans(const FAN_RESULT* result, FAN_DETAIL_LIST* list) override;
  size_t m_nPadLines = 0;
};

class FanHelperTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The own player (the launch chair's seat) holds these tiles.
  void SetOwnHand(const char* hand, const char* flowers = "", uint32_t hun = 0);
  void AddOwnMeld(int type, const char* tiles);
  CMahJongPlayer* Own();
  // Creates the helper and shows it (which loads the own hand).
  void OpenHelper();
  // Clicks slot i and picks the tile (suit, rank) in the picker; answers a
  // refusal box when one shows (its text into *box).
  void PickInto(int slot, int suit, int rank, std::string* box = nullptr);
  // A right-click on a client point; menu items offered into *offered
  // (ids of the enabled ones); then command (0: none) chosen.
  void RightClick(int x, int y, std::vector<int>* offered, int command);
  void Command(int id);
  POINT SlotPoint(int slot) const;

  CFanListFrame m_frame;
  CFanHelperWnd* m_pHelper = nullptr;
  std::vector<std::unique_ptr<CMahJongTile>> m_tiles;
};

}  // namespace fhtest
