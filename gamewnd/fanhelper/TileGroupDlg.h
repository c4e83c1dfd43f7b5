// The tile-group editor: three groups of tiles (two rows and a single
// tile, chosen by its radio buttons), sorted on request; a click on a tile
// opens the non-modal picker, whose pick replaces it. The table does not
// use it.
#pragma once

#include "gamewnd/fanhelper/TilePickWnd.h"

// A tile of the group editor: its tile and where it is drawn.
struct TILE_GROUP_SPRITE {
  TILE_INFO tile;
  CRect rect;
};

class CTileGroupDlg : public CDialog, public CTilePickListener {
 public:
  enum { GROUP_MAX = 20 };
  explicit CTileGroupDlg(IClientFrame* pFrame, CWnd* pParent = NULL);
  ~CTileGroupDlg() override;

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnPick(int code) override;

  // Puts a group's tiles in (group 0 or 2; 1 is the single tile).
  void SetGroup(int group, const TILE_INFO* tiles, int n);
  TILE_GROUP_SPRITE* CurrentGroup(int* count);

  TILE_GROUP_SPRITE m_aGroup0[GROUP_MAX];
  int m_nGroup0;
  TILE_GROUP_SPRITE m_single;
  TILE_GROUP_SPRITE m_aGroup2[GROUP_MAX];
  int m_nGroup2;
  CTilePickWnd* m_pPickWnd;
  TILE_GROUP_SPRITE* m_pClicked;
  int m_nMode;

 protected:
  afx_msg void OnDestroy();
  afx_msg void OnPaint();
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnModeChange();
  afx_msg void OnSortGroup();
  DECLARE_MESSAGE_MAP()

 private:
  void PlaceGroup(TILE_GROUP_SPRITE* group, int n);
  IClientFrame* m_pFrame;
};
