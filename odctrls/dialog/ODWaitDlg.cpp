/*
 * Shows a wait box with a moving progress bar and a skin image. The constructor and SetProgress
 * only store values; OnInitDialog hands them to the controls and starts the step timer, so they
 * must be set before the window is created. One timer id moves the bar and the next one the image.
 * The class handles no button command itself, so a click takes the inherited route.
 */
#include "odctrls/dialog/ODWaitDlg.h"

#include "odctrls/ODCtrl.h"
#include "odctrls/dialog/CaptionCore.h"

IMPLEMENT_DYNAMIC(CODWaitDlg, CODDialog)

BEGIN_MESSAGE_MAP(CODWaitDlg, CODDialog)
  ON_WM_TIMER()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CODWaitDlg::CODWaitDlg(const char* title, const char* text, CWnd* parent)
    : m_strTitle(title ? title : ""),
      m_strText(text ? text : ""),
      m_nMode(Mode),
      m_nLower(0),
      m_nUpper(100),
      m_nStep(5),
      m_nPeriod(100) {
  m_pParentWnd = parent;
}

void CODWaitDlg::SetProgress(int lower, int upper, int step, int period) {
  m_nLower = lower;
  m_nUpper = upper;
  m_nStep = step;
  m_nPeriod = period > 0 ? period : 100;
}

INT_PTR CODWaitDlg::DoModal() { return DoModalOnTemplate(DialogID); }

BOOL CODWaitDlg::Create(CWnd* parent) { return CreateOnTemplate(DialogID, parent); }

BOOL CODWaitDlg::OnInitDialog() {
  SetWindowText(m_strTitle);
  if (::GetDlgItem(m_hWnd, ProgressID)) m_progress.SubclassDlgItem(ProgressID, this);
  if (::GetDlgItem(m_hWnd, TextID)) {
    m_text.SubclassDlgItem(TextID, this);
    m_text.SetTransparent(TRUE);
    m_text.SetBorderWidth(0);
    m_text.SetWindowText(m_strText);
  }
  if (::GetDlgItem(m_hWnd, BtnID)) m_button.SubclassDlgItem(BtnID, this);
  const BOOL result = CODDialog::OnInitDialog();
  m_progress.SetRange(m_nLower, m_nUpper);
  m_progress.SetStep(m_nStep);
  m_progress.SetPos(m_nLower);
  SetTimer(TIMER_STEP, static_cast<UINT>(m_nPeriod), NULL);
  CenterWindow();
  return result;
}

void CODWaitDlg::OnSkinApplied() {
  // The old image is stopped before it is replaced, and the new one starts only when there is a
  // window to carry its timer.
  m_image.EnsureStopped(FALSE);
  m_image.Reset();
  ODLoadSkinImage(Image, &m_image);
  m_image.SetHost(this, TIMER_STEP + 1, 1);
  if (m_hWnd && !m_image.IsLocked()) m_image.EnsureStarted();
}

// The skin's image where the template's image part lies.
void CODWaitDlg::DrawClient(CDC* pDC, const RECT&) {
  HWND part = ::GetDlgItem(m_hWnd, ImageID);
  if (!part || m_image.IsLocked()) return;
  RECT r;
  ::GetWindowRect(part, &r);
  ScreenToClient(&r);
  m_image.Draw(pDC, &r, 0);
}

void CODWaitDlg::OnTimer(UINT id) {
  if (id == TIMER_STEP && m_progress.m_hWnd) {
    int lower, upper;
    m_progress.GetRange(lower, upper);
    int pos = m_progress.GetPos(), step = m_progress.GetStep();
    // The tick turns the bar at the ends of its range before StepIt moves it. Over 0 to 100 with
    // step 5, mode 0 takes 100 to 0 and then 5; mode 2 turns the step to -1, so 100 goes to 99.
    WaitDialogTick(m_nMode, lower, upper, &pos, &step);
    if (pos != m_progress.GetPos()) m_progress.SetPos(pos);
    m_progress.SetStep(step);
    m_progress.StepIt();
  }
  if (id == TIMER_STEP + 1) m_image.Tick();
  CODDialog::OnTimer(id);
}

void CODWaitDlg::OnDestroy() {
  KillTimer(TIMER_STEP);
  m_image.EnsureStopped(FALSE);
  Default();
}
