// The skinned list control: a window of class "ODListCtrl" over the list
// model, with its header, the scroll bars of a hosting scroll-bar container
// (or its own), mouse and keys, notifications to the parent, painting from
// the [ODListCtrl] skin, and in-place editing.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "framework/afxwin.h"
#include "odctrls/listctrl/ListDraw.h"
#include "odctrls/listctrl/ListModel.h"
#include "odctrls/listctrl/ODListHeaderCtrl.h"
#include "odctrls/skin/ODListCtrlSkin.h"

class CODImageStrip;

// The notification records (each starts with the NMHDR).
struct ODNMLISTVIEW {
  NMHDR hdr;
  LIST_NOTIFY n;
};
struct ODLVDISPINFO {
  NMHDR hdr;
  ODLVITEM item;
};
struct ODLVEDITINFO {
  NMHDR hdr;
  DWORD reserved;
  int row;
  int column;
  int button;
  HWND window;
  RECT rect;
  int key;
  char* text;
  LPARAM lParam;
};
struct ODNMCUSTOMDRAW {
  NMHDR hdr;
  ODLVITEM* item;
  HDC dc;
  RECT rect;
};
struct ODNMEXTRAPAINT {
  NMHDR hdr;
  DWORD reserved;
  int row;
  UINT state;
  HDC dc;
  RECT rect;
  LPARAM lParam;
};
static_assert(sizeof(ODNMLISTVIEW) == 48, "ODNMLISTVIEW is twelve 32-bit fields");
static_assert(sizeof(ODLVEDITINFO) == 60, "ODLVEDITINFO is fifteen 32-bit fields");

// The list control's window style bits are the list's own in the low word.
class CODListCtrl : public CWnd, public CListModel, public IListSink, public CODListCtrlSkin {
  DECLARE_DYNAMIC(CODListCtrl)

 public:
  CODListCtrl();
  ~CODListCtrl() override;

  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  static void RegisterClass();

  virtual BOOL OnInit();
  CODListHeaderCtrl* GetHeaderCtrl() { return m_header.m_hWnd ? &m_header : NULL; }
  DWORD GetStyle() const;

  // Colours: the program may set each of the twelve itself (kept over theme
  // changes) and the custom colour table the rows and cells index.
  void SetColor(int index, COLORREF color);
  COLORREF GetColor(int index) const;
  enum : int { COLOR_INDEX_TEXT = 3 };  // the rows' text colour (LIST_COLORS order)
  HFONT GetTextFont() const { return m_hFont; }
  void SetCustomColors(const std::vector<COLORREF>& colors);
  const std::vector<COLOR_REF>& CustomColors() const { return m_custom; }
  void SetEmptyText(const char* text);
  void SetTreeLines(BOOL on);
  // Image strips through the library's strip loader (0: none); the state
  // strip replaces the drawn check boxes.
  int SetImageStrip(int imageId, int count, COLORREF tint);
  int SetStateImageStrip(int imageId, int count, COLORREF tint);
  CODImageStrip* GetImageStrip() { return m_pStrip; }
  int SetBkImage(HBITMAP bitmap);
  void SetEdgeImages(BOOL deleteBitmaps, HBITMAP topLeft, HBITMAP left, HBITMAP top);
  BOOL BuildPalette();
  virtual int ApplySkinColors();
  void ApplySkin();
  void SetPaintThroughMemory(BOOL on) { m_bMemDC = on; }

  // Notifications with a record of their own kind (mask and parent checked).
  LRESULT NotifyParentRecord(NMHDR* record);
  void Layout(int width, int height);
  void UpdateScrollBars();
  int GetWheelLines() const { return m_nWheelLines; }
  HWND GetEditWindow() const { return m_hEditWnd; }

  // IListSink.
  intptr_t Notify(int code, LIST_NOTIFY* record) override;
  bool GetDispInfo(ODLVITEM* item) override;
  void InvalidateRows(int display, int other) override;
  void UpdateNow() override;
  void ScrollChanged() override;

  // Editing.
  int EditSubItem(int display, int position, int key) override;
  void EndEdit(bool store, const char* text) override;

  // Drawing (each may be replaced by a subclass).
  virtual void OnDraw(CDC* dc);
  virtual void DrawRow(CDC* dc, const RECT& row, const RECT& clip, int display, bool odd);
  virtual int DrawCell(CDC* dc, RECT rect, ODLVITEM* item);
  virtual int DrawImage(CDC* dc, const RECT& rect, ODLVITEM* item);
  virtual int DrawStateImage(CDC* dc, const RECT& rect, ODLVITEM* item);
  virtual int DrawCellText(CDC* dc, const RECT& rect, ODLVITEM* item);
  virtual int DrawBackground(CDC* dc, const RECT& rect, COLORREF color);
  virtual int DrawTreeButton(CDC* dc, const RECT& rect, BOOL expanded);
  virtual void DrawTreeLines(CDC* dc);
  virtual void OnHoverText(ODLVITEM*) {}
  virtual int GetWheelScrollLines();

  class CPainter;
  friend class CPainter;

 protected:
  void PreSubclassWindow() override;
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  void OnEndEditNotify(ODLVEDITINFO* info);

  afx_msg LRESULT OnDestroyMsg(WPARAM, LPARAM);
  afx_msg LRESULT OnSizeMsg(WPARAM, LPARAM);
  afx_msg LRESULT OnEraseBkgndMsg(WPARAM, LPARAM);
  afx_msg LRESULT OnPaintMsg(WPARAM, LPARAM);
  afx_msg LRESULT OnSettingChangeMsg(WPARAM, LPARAM);
  afx_msg LRESULT OnHScrollMsg(WPARAM, LPARAM);
  afx_msg LRESULT OnVScrollMsg(WPARAM, LPARAM);
  afx_msg LRESULT OnMouseWheelMsg(WPARAM, LPARAM);
  afx_msg LRESULT OnLButtonDownMsg(WPARAM, LPARAM);
  afx_msg LRESULT OnLButtonDblClkMsg(WPARAM, LPARAM);
  afx_msg LRESULT OnRButtonDownMsg(WPARAM, LPARAM);
  afx_msg LRESULT OnMouseMoveMsg(WPARAM, LPARAM);
  afx_msg LRESULT OnSetCursorMsg(WPARAM, LPARAM);
  afx_msg LRESULT OnKeyDownMsg(WPARAM, LPARAM);
  afx_msg LRESULT OnCharMsg(WPARAM, LPARAM);
  afx_msg LRESULT OnGetDlgCodeMsg(WPARAM, LPARAM);
  afx_msg LRESULT OnSetFocusMsg(WPARAM, LPARAM);
  afx_msg LRESULT OnKillFocusMsg(WPARAM, LPARAM);
  afx_msg LRESULT OnQueryNewPaletteMsg(WPARAM, LPARAM);
  afx_msg LRESULT OnPaletteChangedMsg(WPARAM, LPARAM);
  afx_msg LRESULT OnNcCalcSizeMsg(WPARAM, LPARAM);
  afx_msg LRESULT OnNcPaintMsg(WPARAM, LPARAM);
  afx_msg LRESULT OnSetFontMsg(WPARAM, LPARAM);
  afx_msg LRESULT OnFindItemMsg(WPARAM, LPARAM);
  afx_msg LRESULT OnGetItemTextMsg(WPARAM, LPARAM);
  afx_msg LRESULT OnSetItemTextMsg(WPARAM, LPARAM);
  afx_msg LRESULT OnHideColumnMsg(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

  CODListHeaderCtrl m_header;

 private:
  void ApplyFont(HFONT font, BOOL redraw);
  int TrackPos(int bar, int fallback);
  void SendHeaderFont();
  void ReleaseImages();
  LIST_PAGE_STYLE PageStyle() const;
  void DrawFocusRect(CDC* dc, RECT rect, bool cell);
  LIST_RECT RowsRectOf(int display, int other);
  HFONT FontFor(uint32_t state) const { return (state & ODLVIS_BOLD) && m_hBold ? m_hBold : m_hFont; }

  LIST_COLORS m_colors;
  BOOL m_colorSet[12];
  COLORREF m_crTreeLine = RGB(0, 0, 0);
  std::vector<COLOR_REF> m_custom;
  HPALETTE m_hPalette = NULL;
  LOGFONTA m_lfNormal;
  LOGFONTA m_lfBold;
  HFONT m_hFont = NULL;
  HFONT m_hBold = NULL;
  HBITMAP m_hBkImage = NULL;
  int m_nBkWidth = 0, m_nBkHeight = 0;
  HBITMAP m_hEdge[3] = {NULL, NULL, NULL};  // top-left, top, left
  SIZE m_edgeSize[3] = {{0, 0}, {0, 0}, {0, 0}};
  CODImageStrip* m_pStrip = nullptr;
  CODImageStrip* m_pStateStrip = nullptr;
  std::string m_emptyText;
  BOOL m_bTreeLines = FALSE;
  BOOL m_bCreatedByCreate = FALSE;
  BOOL m_bInLayout = FALSE;
  BOOL m_bInScrollUpdate = FALSE;
  BOOL m_bMemDC = TRUE;
  BOOL m_bRedrawBars = TRUE;
  BOOL m_bPaletteChanging = FALSE;
  int m_nWheelLines = 3;
  HWND m_hEditWnd = NULL;
  LPARAM m_editLParam = 0;
  CDC* m_pPaintDC = nullptr;
};
