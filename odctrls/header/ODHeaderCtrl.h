// The library's header control: a system header that paints itself
// completely (skin background and left-shadow image, each item's image,
// text, bitmap and sort arrow, two-colour dividers) and adds per-item
// records (width limits, flags, a tip), a sort mark, a fixed height, tips,
// fitting of the columns to the parent's width, limits on divider drags and
// a column drag of its own with a floating image of the item and a drop
// marker.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <string>
#include <vector>

#include "framework/afxctl_std.h"
#include "odctrls/skin/ODHeaderCtrlSkin.h"
#include "platform/draw/ODSurface.h"

class CODFHDragWnd;
class CODFHDropWnd;

// One record per header item, in item-index order.
struct ODHDITEMINFO {
  enum : DWORD {
    FLAG_FIXED_WIDTH = 4,  // the divider cannot be dragged
    FLAG_NO_DROP_OUT = 16  // the item must not be dropped outside the header
  };
  DWORD flags = 0;
  int minWidth = 0;
  int maxWidth = 0;  // below 1: no limit
  std::string tip;   // empty: no tip
  // Kept for the owner, not read by the header (the list control keeps the
  // index of the column an item shows in the second).
  DWORD data[2] = {0, 0};
};

class CODHeaderCtrl : public CHeaderCtrl, public CODHeaderCtrlSkin {
  DECLARE_DYNCREATE(CODHeaderCtrl)

 public:
  // The tool id of the item tips.
  enum : UINT_PTR { TIP_TOOL_ID = 0xFF37ED5D };
  // Drag states (where a dragged item is).
  enum : int { DRAG_OUTSIDE = -1, DRAG_OVER_HEADER = 0, DRAG_OVER_TARGET = 1, DRAG_FORBIDDEN = 2 };
  // Image modes of the header image.
  enum : int { IMAGE_PLAIN = 1, IMAGE_STRETCHED = 2, IMAGE_TILED = 3 };

  CODHeaderCtrl();
  ~CODHeaderCtrl() override;

  void ApplySkin();
  BOOL SetHeaderImage(BOOL deleteSource, HBITMAP bitmap, int mode, BOOL redraw);
  BOOL SetLeftShadowImage(BOOL deleteSource, HBITMAP bitmap, BOOL redraw);
  void SetShowSortArrow(BOOL show, BOOL redraw);
  int GetImageMode() const { return m_nImageMode; }

  // The item's record; with the fixed-width flag both limits read as the
  // item's current width. FALSE for an index outside the records.
  BOOL GetItemInfo(int item, ODHDITEMINFO* info) const;
  // Replaces the item's record; FALSE for an index outside the records.
  BOOL SetItemInfo(int item, const ODHDITEMINFO& info);
  BOOL SetItemLimits(int item, int minWidth, int maxWidth);
  BOOL SetItemFlags(int item, DWORD flags);
  BOOL SetItemTip(int item, const char* tip);
  BOOL SetItemData(int item, int index, DWORD value);
  DWORD GetItemData(int item, int index) const;
  int GetRecordCount() const { return static_cast<int>(m_records.size()); }

  void SetSortColumn(int column, int direction);
  int GetSortColumn(int* direction) const;
  int GetDragState() const { return m_nDragState; }
  BOOL IsAutoFitting() const { return m_bAutoFitting; }
  void AutoFitColumns(int item);

  // Keeps the columns filling the parent's client width.
  void SetAutoFit(BOOL on) { m_bAutoFit = on; }
  BOOL GetAutoFit() const { return m_bAutoFit; }
  // HDM_LAYOUT widens the available rectangle by two borders.
  void SetWidenLayout(BOOL on) { m_bWidenLayout = on; }
  // The header's height; 0 or less: the system's.
  void SetFixedHeight(int height) { m_nFixedHeight = height; }
  int GetFixedHeight() const { return m_nFixedHeight; }
  // A window over which a dragged item may be dropped outside the header.
  void SetDropTarget(HWND target) { m_hDropTarget = target; }
  // The cursor resource shown while a dragged item is outside (0: IDC_NO).
  void SetNoDropCursor(UINT id) { m_nNoDropCursor = id; }
  void SetDropMarkerColor(COLORREF colour) { m_crDropMarker = colour; }
  CODFHDragWnd* GetDragImage() const { return m_pDragWnd; }
  CODFHDropWnd* GetDropMarker() const { return m_pDropWnd; }
  int GetDropIndex() const { return m_nDropIndex; }
  BOOL IsDragging() const { return m_bDragging; }

  // The drop marker before the order position (by point: under a screen
  // point); hidden for an index outside the items. Returns the index.
  int OnSetHotDivider(BOOL byPoint, LPARAM value);

  void PaintHeader(CDC* pDC);
  void DrawBackground(CDC* pDC, const RECT* rect);
  virtual void DrawItemContent(CDC* pDC, const RECT* rect, HDITEMA* item, BOOL sorted, int direction);
  int DrawImage(CDC* pDC, int left, int top, int right, int bottom, HDITEMA* item);
  int DrawBitmap(CDC* pDC, int left, int top, int right, int bottom, HDITEMA* item, BOOL rightAligned);
  int DrawText(CDC* pDC, int left, int top, int right, int bottom, HDITEMA* item);
  int DrawSortArrow(CDC* pDC, int left, int top, int right, int bottom, int direction, BOOL rightAligned);
  // Owner-drawn items (HDF_OWNERDRAW) come here; nothing by default.
  virtual void DrawItem(LPDRAWITEMSTRUCT) {}

  INT_PTR OnToolHitTest(CPoint point, TOOLINFOA* pTI) const override;
  // Answers the tips' text requests.
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

  COLORREF GetFaceColor() const { return m_crFace; }
  COLORREF GetTextColor() const { return m_crText; }
  HFONT GetHeaderFont() const { return m_hFont; }
  BOOL IsDoubleBuffered() const { return m_bDoubleBuffer; }
  // Destroys the drag image, releases the capture and hides the marker.
  void EndColumnDrag();

 protected:
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  afx_msg LRESULT OnCreateMsg(WPARAM, LPARAM);
  afx_msg LRESULT OnInsertItem(WPARAM, LPARAM);
  afx_msg LRESULT OnDeleteItemMsg(WPARAM, LPARAM);
  afx_msg LRESULT OnSetImageList(WPARAM, LPARAM);
  afx_msg LRESULT OnSetHotDividerMsg(WPARAM, LPARAM);
  afx_msg LRESULT OnLayout(WPARAM, LPARAM);
  afx_msg LRESULT OnNcHitTestMsg(WPARAM, LPARAM);
  afx_msg LRESULT OnSetCursorMsg(WPARAM, LPARAM);
  afx_msg LRESULT OnLButtonDownMsg(WPARAM, LPARAM);
  afx_msg LRESULT OnMouseMoveMsg(WPARAM, LPARAM);
  afx_msg LRESULT OnLButtonUpMsg(WPARAM, LPARAM);
  afx_msg LRESULT OnCancelModeMsg(WPARAM, LPARAM);
  afx_msg LRESULT OnLButtonDblClkMsg(WPARAM, LPARAM);
  afx_msg LRESULT OnPaintMsg(WPARAM, LPARAM);
  afx_msg LRESULT OnEraseBkgndMsg(WPARAM, LPARAM);
  afx_msg LRESULT OnSysColorChangeMsg(WPARAM, LPARAM);
  afx_msg LRESULT OnSetFontMsg(WPARAM, LPARAM);
  afx_msg LRESULT OnNcDestroyMsg(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  LRESULT Base(UINT message, WPARAM wParam, LPARAM lParam) { return CHeaderCtrl::DefWindowProc(message, wParam, lParam); }
  LRESULT Notify(int code, int item, int button);
  void MakeFont(const LOGFONTA& font);
  void StartColumnDrag();
  void TrackColumnDrag(POINT point);
  void DropColumn();
  BOOL OnDivider() const { return (m_hit.flags & (HHT_ONDIVIDER | HHT_ONDIVOPEN)) != 0; }

  int m_bDoubleBuffer;
  int m_nMargin;
  SIZE m_szImage;
  SIZE m_szSortArrow;
  int m_bWidenLayout;
  UINT m_nNoDropCursor;
  HWND m_hDropTarget;
  RECT m_rcDropTarget;
  int m_nDragState;
  int m_nHotItem;
  int m_nHotOrder;
  int m_bHotResizable;
  HDHITTESTINFO m_hit;
  // The hit flags of the press: the pointer is captured until the button
  // comes up, so what it pressed decides, not where it is now.
  UINT m_nPressHit;
  HDITEMA m_pressedItem;
  ODHDITEMINFO m_pressedInfo;
  char m_szPressedText[80];
  int m_bAutoFit;
  int m_bAutoFitting;
  int m_bDividerTracking;
  int m_nDropIndex;
  COLORREF m_crDropMarker;
  CODFHDropWnd* m_pDropWnd;
  CODFHDragWnd* m_pDragWnd;
  int m_bPressed;
  int m_bDragging;
  UINT m_nPressFlags;
  POINT m_ptPress;
  int m_nSortDirection;
  int m_nSortColumn;
  std::vector<ODHDITEMINFO> m_records;
  COLORREF m_crArrowLight;
  COLORREF m_crArrowDark;
  COLORREF m_crFace;
  COLORREF m_crText;
  COLORREF m_crDividerLight;
  COLORREF m_crDividerDark;
  LOGFONTA m_logFont;
  HFONT m_hFont;
  int m_nFixedHeight;
  CODSurface* m_pHeaderImage;
  int m_nImageMode;
  CODSurface* m_pShadowImage;
  int m_bShowSortArrow;
};
