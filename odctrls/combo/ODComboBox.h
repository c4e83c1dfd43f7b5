// The library's combo box: a window of its own made of an edit part
// (CODEdit), a drop button and a drop list (the popup CODComboLB holding a
// scroll-bar container and a CODListBox with the items). It takes the place
// of a dialog's combo box, emulates the combo-box messages callers use and
// sends the CBN_ notifications to its parent.
#pragma once

#include "odctrls/ODNcMgrWnd.h"
#include "odctrls/button/ODButton.h"
#include "odctrls/combo/ComboLayout.h"
#include "odctrls/edit/ODEdit.h"
#include "odctrls/listbox/ODListBox.h"
#include "odctrls/scroll/SBContainerWnd.h"
#include "odctrls/skin/ODComboBoxSkin.h"

class CODComboBox;

enum : UINT { ODCOMBO_ID_BUTTON = 4317, ODCOMBO_ID_EDIT = 4318 };

// Sends WM_COMMAND with the control's id and code to its parent; 0 without
// a parent.
LRESULT ODNotifyParent(CWnd* ctrl, UINT code);

// The drop button: the library's button showing the combo box's two
// images. It reports BN_CLICKED on the press, as a combo box opens on the
// press (a drop-list combo passes a press on its face on to it).
class CODComboButton : public CODButton {
 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

class CODComboLB : public CODNcMgrWnd {
  DECLARE_DYNCREATE(CODComboLB)

 public:
  CODComboLB();
  ~CODComboLB() override;

  void SetOwner(CODComboBox* owner) { m_pOwner = owner; }
  CODComboBox* GetOwnerCombo() const { return m_pOwner; }
  CODListBox* GetListBox() const { return m_pListBox; }
  CSBContainerWnd* GetContainer() const { return m_pContainer; }
  // Hides the popup without the focus loss counting as a cancel.
  void Hide();
  BOOL PreTranslateMessage(MSG* msg) override;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  afx_msg int OnCreate(LPCREATESTRUCT cs);
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg LRESULT OnKillFocusMsg(WPARAM, LPARAM);
  afx_msg LRESULT OnEraseBkgndMsg(WPARAM, LPARAM);
  afx_msg LRESULT OnMouseWheelMsg(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  CSBContainerWnd* m_pContainer = nullptr;
  CODListBox* m_pListBox = nullptr;
  CODComboBox* m_pOwner = nullptr;
  BOOL m_bHiding = FALSE;
};

class CODComboBox : public CODNcMgrWnd, public CODComboBoxSkin {
  DECLARE_DYNAMIC(CODComboBox)
  friend class CODComboLB;

 public:
  CODComboBox();
  ~CODComboBox() override;

  static void RegisterClass();
  virtual BOOL ReplaceWindow(HWND hwnd);
  virtual BOOL CreateFromDlgItem(UINT id, CWnd* parent);
  virtual BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  virtual CODComboLB* GetComboLB() { return &m_dropList; }
  virtual CODEdit* GetEdit() { return &m_edit; }
  virtual CODComboButton* GetButton() { return &m_button; }
  virtual void DrawCurItem(CDC* dc, const RECT* rect);

  // The list's operations; a variant with another kind of drop list gives
  // its own.
  virtual int AddString(LPCSTR text);
  virtual int GetCount();
  virtual int GetCurSel();
  virtual int SetCurSel(int index);
  int SetItemData(int index, DWORD data);
  DWORD GetItemData(int index);
  // An item's text (empty outside the items).
  virtual void GetLBText(int index, CString& out);
  void SetText(LPCSTR text);

  virtual void ShowDropDown();
  void ToggleDropDown(BOOL cancel);
  virtual void SetDroppedState(BOOL dropped, BOOL cancel);
  BOOL IsDropped() const { return m_bDropped; }
  void SetButtonWidth(int width);
  void RecalcLayout();
  void GetDropRect(RECT* out);
  BOOL IsCursorOnButton();
  BOOL CreateParts();
  virtual BOOL CreateDropList();
  BOOL CreateDropButton();
  BOOL CreateEditPart();
  void ApplySkin();
  int GetDropWidth() const { return m_nDropWidth; }
  int GetDropHeight() const { return m_nDropHeight; }
  BOOL PreTranslateMessage(MSG* msg) override;

 protected:
  void PreSubclassWindow() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  afx_msg LRESULT OnSetFocusMsg(WPARAM, LPARAM);
  afx_msg LRESULT OnKillFocusMsg(WPARAM, LPARAM);
  afx_msg void OnDropButton();
  afx_msg void OnPaint();
  afx_msg LRESULT OnLButtonDownMsg(WPARAM, LPARAM);
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg LRESULT OnGetCurSelMsg(WPARAM, LPARAM);
  afx_msg LRESULT OnSetCurSelMsg(WPARAM, LPARAM);
  afx_msg LRESULT OnGetTextMsg(WPARAM, LPARAM);
  afx_msg LRESULT OnGetTextLengthMsg(WPARAM, LPARAM);
  afx_msg LRESULT OnSetTextMsg(WPARAM, LPARAM);
  afx_msg LRESULT OnEraseBkgndMsg(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

  // For a variant's drop list: hides it; its scroll-bar container.
  virtual void HideDropList() { m_dropList.Hide(); }
  virtual CSBContainerWnd* GetDropContainer() { return m_dropList.GetContainer(); }
  // The open list lost the focus: closed as cancelled. A press on the drop
  // button that took the focus must not open it again.
  void DropListLostFocus();
  // Raises the parent's top-level window's caption as active while the
  // popup list has the activation.
  void KeepCaptionActive();
  // The current item's text on the face, left of the drop button.
  void DrawFaceText(CDC* dc, const RECT* rect, const char* text, HFONT font, COLORREF colour);

 private:
  void LoadButtonImages();
  BOOL IsOwnWindow(HWND hwnd);

  CODComboLB m_dropList;
  CODEdit m_edit;
  CODComboButton m_button;
  int m_nDropWidth = 200;
  int m_nDropHeight = 200;
  BOOL m_bDropped = FALSE;
  int m_nButtonWidth = 20;
  int m_nFaceHeight = 20;
  COLORREF m_crBk;
  // The list closed by a focus loss with the pointer on the drop button:
  // the press arriving until this tick is the closing one and must not
  // open the list again (0: none).
  DWORD m_dwSwallowUntil = 0;
};
