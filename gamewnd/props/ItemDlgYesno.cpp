/*
 * Lets the user confirm a prop use after picking tiles on the table. Show readies the model and
 * starts the count-down, AddTile and RemoveTile keep each model slot in step with the sprite of
 * the same index, and Draw renders both into the back buffer. OnYes, OnNo and the end of the
 * count-down all finish through ClearTiles, which empties model and sprites together.
 */
#include "gamewnd/props/ItemDlgYesno.h"

#include "base/LogFile.h"
#include "client/ClientPlayer.h"
#include "client/MahJongClient.h"

namespace {
const int TILE_SET = 19;
const uint32_t LAYER_TILES = 0x40000000u;
}  // namespace

BEGIN_MESSAGE_MAP(CItemDlgYesno, CPropWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_COMMAND(IDC_ITEMYESNO_OK, OnYes)
  ON_COMMAND(IDC_ITEMYESNO_CANCEL, OnNo)
END_MESSAGE_MAP()

CItemDlgYesno::~CItemDlgYesno() {
  if (m_hWnd) DestroyWindow();
}

BOOL CItemDlgYesno::Create() { return CreatePopup("ItemDlgYesno"); }

int CItemDlgYesno::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  CGameTheme* theme = m_pFrame->GetTheme();
  const ThemeItemDlgYesNoKeys& k = theme->ItemDlgYesNo;
  if (CreateShaped(lpCreateStruct, "CItemDlgYesno", theme->Bitmap(TI_ITEMDLGYESNO), k.rcWnd) == -1) return -1;
  if (!CreateButton(m_btnOK, IDC_ITEMYESNO_OK, k.rcBtnOK, theme->Bitmap(TI_ITEMDLGYESNOOKBTN)) ||
      !CreateButton(m_btnCancel, IDC_ITEMYESNO_CANCEL, k.rcBtnCancel, theme->Bitmap(TI_ITEMDLGYESNOCANCELBTN)))
    return -1;
  CMahJongClient* game = m_pFrame->GetGame();
  for (auto& sprite : m_apSprite) sprite.reset(new CMahJongClientTile(game, m_pFrame));
  PlaceSprites();
  return 0;
}

void CItemDlgYesno::OnDestroy() {
  for (auto& sprite : m_apSprite) sprite.reset();
  CPropWnd::OnDestroy();
}

// Null sprites are skipped because ApplyTheme can run before OnCreate has made them or after
// OnDestroy has freed them.
void CItemDlgYesno::PlaceSprites() {
  const ThemeItemDlgYesNoKeys& k = m_pFrame->GetTheme()->ItemDlgYesNo;
  for (int i = 0; i < CPropConfirmModel::MAX_TILES; ++i) {
    if (!m_apSprite[i]) continue;
    m_apSprite[i]->SetImageSet(TILE_SET);
    m_apSprite[i]->SetPos(k.ptTile[i].x, k.ptTile[i].y);
  }
}

void CItemDlgYesno::Show(int seconds, int tileCount) {
  if (!m_hWnd) return;
  m_model.Show(seconds, tileCount);
  MoveToTheme(m_pFrame->GetTheme()->ItemDlgYesNo.rcWnd);
  // OK starts disabled; AddTile and RemoveTile then set it from the model's OkEnabled.
  EnableOK(FALSE);
  m_btnCancel.EnableWindow(TRUE);
  ShowWindow(SW_SHOW);
  Draw();
  Invalidate(FALSE);
  StartCountdown(seconds);
}

void CItemDlgYesno::AddTile(uint32_t code) {
  // With a negative slot no sprite changes, though OK and the picture are still refreshed.
  const int slot = m_model.Add(code);
  if (slot >= 0 && m_apSprite[slot]) m_apSprite[slot]->SetCode(m_model.Slot(slot));
  EnableOK(m_model.OkEnabled());
  Draw();
  if (m_hWnd) Invalidate(FALSE);
}

void CItemDlgYesno::RemoveTile(uint32_t code) {
  const int slot = m_model.Remove(code);
  if (slot >= 0 && m_apSprite[slot]) m_apSprite[slot]->SetCode(0);
  EnableOK(m_model.OkEnabled());
  Draw();
  if (m_hWnd) Invalidate(FALSE);
}

void CItemDlgYesno::EnableOK(BOOL enable) {
  if (m_btnOK.m_hWnd) m_btnOK.EnableWindow(enable);
}

void CItemDlgYesno::ClearTiles() {
  uint32_t codes[CPropConfirmModel::MAX_TILES];
  // Clear hands out the picked codes, which are needed below to find the marks on the hand. With
  // two picks n is 2 and codes[2] is not read.
  const int n = m_model.Clear(codes);
  CMahJongClient* game = m_pFrame->GetGame();
  CMahJongClientPlayer* own = game ? game->Seat(game->GetOwnSeat()) : nullptr;
  for (int i = 0; i < n; ++i)
    if (own) own->MarkTileByCode(codes[i], 0);
  for (auto& sprite : m_apSprite)
    if (sprite) sprite->SetCode(0);
}

void CItemDlgYesno::OnYes() {
  m_pFrame->ResetActionPanel();
  // The commit has to come first: the steps below end the use and empty the picks.
  if (m_pUse) m_pUse->CommitUse();
  m_model.m_time.Stop();
  KillTimer(1);
  if (m_pUse) m_pUse->CancelUse();
  ClearTiles();
  ShowWindow(SW_HIDE);
  m_pFrame->InvalidateLayers(LAYER_TILES);
}

void CItemDlgYesno::OnNo() {
  m_model.m_time.Stop();
  // Cancel may arrive without a window, so only the window calls are guarded; the use and the
  // marks are cleared either way.
  if (m_hWnd) KillTimer(1);
  if (m_pUse) m_pUse->CancelUse();
  ClearTiles();
  if (m_hWnd) ShowWindow(SW_HIDE);
  m_pFrame->InvalidateLayers(LAYER_TILES);
}

// The time is up: what cancel does.
void CItemDlgYesno::OnTimeUp() { OnNo(); }

// PlaceSprites and Draw read the theme from the frame, not from the argument, so the frame must
// already hold the new theme. The window itself moves only at the next Show.
void CItemDlgYesno::ApplyTheme(CGameTheme* theme) {
  if (!theme) return;
  if (m_btnOK.m_hWnd) m_btnOK.SetBitmap(theme->Bitmap(TI_ITEMDLGYESNOOKBTN), 4, 0, 250);
  if (m_btnCancel.m_hWnd) m_btnCancel.SetBitmap(theme->Bitmap(TI_ITEMDLGYESNOCANCELBTN), 4, 0, 250);
  PlaceSprites();
  Draw();
}

void CItemDlgYesno::Draw() {
  // Without a back buffer nothing is drawn, which lets AddTile and RemoveTile call this
  // unconditionally.
  if (!m_back.IsValid()) return;
  CGameTheme* theme = m_pFrame->GetTheme();
  const ThemeItemDlgYesNoKeys& k = theme->ItemDlgYesNo;
  DrawBackground(theme->Bitmap(TI_ITEMDLGYESNO), k.rcWnd);
  DrawNumber(k.ptBuffer.x, k.ptBuffer.y, m_model.Remaining(), PROP_NUMBER_COLOUR);
  if (m_model.m_time.Shows()) DrawNumber(k.ptTime.x, k.ptTime.y, m_model.m_time.Seconds(), PROP_NUMBER_COLOUR);
  for (int i = 0; i < CPropConfirmModel::MAX_TILES; ++i)
    if (m_apSprite[i] && m_model.Slot(i)) m_apSprite[i]->Paint(m_back.m_hDC);
}
