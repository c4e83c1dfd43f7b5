// The library's list box: items kept by the portable list model, drawn by
// the library and scrolled by the scroll control (inside a scroll-bar
// container its bars are the container's). The hot item follows the mouse
// and the keys and is what the highlight marks; clicks, keys and
// SetCurSel report to the parent with the list-box notification codes.
#pragma once

#include "odctrls/listbox/ListBoxModel.h"
#include "odctrls/scroll/ODScrollCtrl.h"
#include "odctrls/skin/ODListBoxSkin.h"

typedef LISTBOX_ITEM ODLBITEM;

enum : UINT { ODLBN_CLICK = 1006 };
// Space left of an item's text (and of a drop-list combo's face text), as
// the edit control keeps left of its own.
enum : int { LISTBOX_TEXT_INSET = 2 };

class CODListBox : public CODScrollCtrl, public CODListBoxSkin {
  DECLARE_DYNCREATE(CODListBox)

 public:
  CODListBox();
  ~CODListBox() override;

  LPCSTR GetClassName() const override { return "ODListBox"; }
  void OnDraw(CDC* dc) override;
  virtual void MeasureItem(MEASUREITEMSTRUCT* mis);
  virtual void DrawItem(DRAWITEMSTRUCT* dis);

  int AddString(LPCSTR text, DWORD data);
  int InsertString(int index, const ODLBITEM* item);
  int GetCount() const { return m_model.Count(); }
  int GetItem(int index, ODLBITEM* out) const { return m_model.Get(index, out) ? 1 : 0; }
  void GetText(int index, CString& out) const { out = m_model.Text(index).c_str(); }
  DWORD GetItemData(int index) const { return m_model.Data(index); }
  void SetItemData(int index, DWORD data) { m_model.SetData(index, data); }
  int GetCurSel() const { return m_model.CurSel(); }
  int SetCurSel(int index);
  void SetSel(int index, BOOL select);
  void ClearSelection() { m_model.ClearSelection(); }
  int GetItemHeight(int index) const { return m_model.ItemHeight(index); }
  int GetItemRect(int index, RECT* out);
  int IsItemVisible(int index, RECT* out, BOOL partial);
  int GetFirstVisible();
  int HitTest(int x, int y);
  int ScrollToItem(int index);
  void GetLogFont(LOGFONT* out) const;
  int GetBarPos(int bar, BOOL track);
  int SetBarPos(int bar, int pos, BOOL redraw);
  void ResetContent() { m_model.Reset(); }
  void ApplySkin();
  int GetHotItem() const { return m_model.m_hot; }
  // The highlighted item (-1: none), as the mouse or the keys would make it.
  void SetHotItem(int index);
  void SetNotify(BOOL on) { m_bNotify = on; }
  COLORREF GetNormalTextColor() const { return m_crNormalText; }

 protected:
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  afx_msg int OnCreate(LPCREATESTRUCT cs);
  afx_msg LRESULT OnLButtonDownMsg(WPARAM, LPARAM);
  afx_msg LRESULT OnMouseMoveMsg(WPARAM, LPARAM);
  afx_msg LRESULT OnLButtonDblClkMsg(WPARAM, LPARAM);
  afx_msg LRESULT OnKeyDownMsg(WPARAM, LPARAM);
  afx_msg LRESULT OnGetDlgCodeMsg(WPARAM, LPARAM);
  afx_msg LRESULT OnEraseBkgndMsg(WPARAM, LPARAM);
  afx_msg LRESULT OnDefaultMsg(WPARAM, LPARAM);
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
  afx_msg void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
  DECLARE_MESSAGE_MAP()

 private:
  void Notify(UINT code);
  void UpdateSizes();
  int Width();

  CListBoxModel m_model;
  CSize m_page;
  CSize m_line;
  int m_nFirstVisible = -1;
  int m_nMeasuredWidth = 0;
  COLORREF m_crNormalBk, m_crSelBk, m_crNormalText, m_crSelText;
  LOGFONT m_font;
  BOOL m_bNotify = TRUE;
};
