/*
 * Shows what a prop revealed: one tile and the counts by seat. SetInfo stores the message in the
 * model and sets the sprite, Show starts the clock and makes the window visible, and Draw paints
 * model and sprite into the back buffer. SetInfo does not redraw, so it belongs before Show.
 */
#include "gamewnd/props/ItemFindInfo.h"

#include "base/LogFile.h"
#include "client/GameMsgView.h"
#include "client/MahJongClient.h"

namespace {
const int TILE_SET = 19;
}  // namespace

BEGIN_MESSAGE_MAP(CItemFindInfo, CPropWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_CLOSE()
  ON_COMMAND(IDC_ITEMFIND_OK, Hide)
END_MESSAGE_MAP()

CItemFindInfo::~CItemFindInfo() {
  // Destroyed here, while the object is still of this class, so that WM_DESTROY reaches its own
  // OnDestroy.
  if (m_hWnd) DestroyWindow();
}

BOOL CItemFindInfo::Create() { return CreatePopup("ItemFindInfo"); }

int CItemFindInfo::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  CGameTheme* theme = m_pFrame->GetTheme();
  const ThemeItemFindInfoKeys& k = theme->ItemFindInfo;
  if (CreateShaped(lpCreateStruct, "CItemFindInfo", theme->Bitmap(TI_ITEMFINDWND), k.rcWnd) == -1) return -1;
  if (!CreateButton(m_btnOK, IDC_ITEMFIND_OK, k.rcBtnOK, theme->Bitmap(TI_ITEMFINDBTN))) return -1;
  m_pSprite.reset(new CMahJongClientTile(m_pFrame->GetGame(), m_pFrame));
  m_pSprite->SetImageSet(TILE_SET);
  m_pSprite->SetPos(k.ptTile.x, k.ptTile.y);
  return 0;
}

void CItemFindInfo::OnDestroy() {
  m_pSprite.reset();
  CPropWnd::OnDestroy();
}

void CItemFindInfo::SetInfo(const PROP_FIND_INFO_MSG& info) {
  m_model.SetInfo(static_cast<uint32_t>(info.nTileValue), info.anSeatNumber, info.nOwnNumber);
  if (m_pSprite) m_pSprite->SetCode(m_model.TileSlot());
}

void CItemFindInfo::Show(int seconds) {
  if (!m_hWnd) return;
  // The model's clock starts before Draw, so the first picture already has the new seconds.
  m_model.m_time.Start(seconds);
  MoveToTheme(m_pFrame->GetTheme()->ItemFindInfo.rcWnd);
  ShowWindow(SW_SHOW);
  m_btnOK.ShowWindow(SW_SHOW);
  Draw();
  Invalidate(FALSE);
  StartCountdown(seconds);
}

void CItemFindInfo::Hide() {
  if (m_hWnd) ShowWindow(SW_HIDE);
}

void CItemFindInfo::OnTimeUp() { Hide(); }

// The default answer to WM_CLOSE would destroy this pop-up; the request goes to the frame window
// instead. It is posted, so this handler returns before the frame acts on it.
void CItemFindInfo::OnClose() {
  if (CWnd* frame = m_pFrame->GetFrameWnd()) frame->PostMessage(WM_CLOSE);
}

// Draw takes its theme from the frame, so the frame must have switched already. Only the back
// buffer is renewed here; no repaint is requested.
void CItemFindInfo::ApplyTheme(CGameTheme* theme) {
  if (!theme) return;
  if (m_btnOK.m_hWnd) m_btnOK.SetBitmap(theme->Bitmap(TI_ITEMFINDBTN), 4, 0, 250);
  if (m_pSprite) {
    m_pSprite->SetImageSet(TILE_SET);
    m_pSprite->SetPos(theme->ItemFindInfo.ptTile.x, theme->ItemFindInfo.ptTile.y);
  }
  Draw();
}

void CItemFindInfo::Draw() {
  if (!m_back.IsValid()) return;
  CGameTheme* theme = m_pFrame->GetTheme();
  const ThemeItemFindInfoKeys& k = theme->ItemFindInfo;
  DrawBackground(theme->Bitmap(TI_ITEMFINDWND), k.rcWnd);
  int screen[4];
  for (int seat = 0; seat < 4; ++seat) screen[seat] = m_pFrame->GetScreenSeat(seat);
  PROP_FIND_LABEL labels[5];
  // Brings any chair number into 0 to 3, negative ones too: -1 % 4 is -1, plus 4 is 3; 5 gives 1.
  const int own = ((m_pFrame->GetLaunchChair() % 4) + 4) % 4;
  const int n = m_model.Labels(own, screen, labels);
  for (int i = 0; i < n; ++i)
    DrawNumber(k.ptCount[labels[i].nPoint].x, k.ptCount[labels[i].nPoint].y, labels[i].nValue, PROP_COUNT_COLOUR);
  if (m_model.m_time.Shows()) DrawNumber(k.ptTime.x, k.ptTime.y, m_model.m_time.Seconds(), PROP_NUMBER_COLOUR);
  if (m_pSprite && m_model.TileSlot()) m_pSprite->Paint(m_back.m_hDC);
}
