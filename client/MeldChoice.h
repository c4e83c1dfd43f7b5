// One meld the player may claim, shown as a small panel on the table: a
// translucent background with an icon of the meld type and the meld's three
// or four tiles in the wild-tile indicator's image set. The frame fills and
// places five of them from the judge's candidates, routes pointing and
// clicks to them and paints them on the table's scene level. Placement and
// hitting are portable; drawing is the Windows build's (MeldChoice_win.cpp).
#pragma once

#include <cstdint>

#include "mahjong/MahJongTile.h"

struct HDC__;
typedef struct HDC__* HDC;

class CMahJongObj;
class CMahJongClientTile;
class IClientFrame;

class CMeldChoice {
 public:
  static constexpr int FALLBACK_MARGIN = 8;  // around the tiles when the theme has no panel picture
  static constexpr uint8_t ALPHA_HOVER = 230;
  static constexpr uint8_t ALPHA_PLAIN = 180;

  // Creates the four tiles (image set 19) and takes the panel's size.
  explicit CMeldChoice(CMahJongObj* game, IClientFrame* frame = nullptr);
  virtual ~CMeldChoice();
  CMeldChoice(const CMeldChoice&) = delete;
  CMeldChoice& operator=(const CMeldChoice&) = delete;

  // Shows the meld at (x, y): position, type, active, the tiles' codes and
  // places.
  void Set(int x, int y, const MELD_INFO* meld);
  void Move(int x, int y);
  void Enable() { m_bActive = 1; }
  // 1 when the active panel contains the point (edges included); the hover
  // flag takes the result.
  int HitTest(int x, int y);
  // The meld's codes; 3, or 4 for kongs (types 4, 5, 8).
  int GetTiles(uint32_t codes[4]) const;
  // Half the width and the height of showgroup0.bmp; without that picture
  // four indicator tiles and a margin (Windows build).
  void UpdateSize();
  void SetSize(int width, int height) {
    m_nWidth = width;
    m_nHeight = height;
  }
  // The size when the theme has no panel picture: four set-19 tiles wide and
  // the tile height plus the step, with a margin all round.
  void FallbackSize(int* width, int* height) const;
  // The icon of the meld type in showgroup1.bmp: 0 chow, 1 pung, 2 others.
  static int IconIndex(int type) { return type == MELD_CHOW ? 0 : (type == MELD_PUNG ? 1 : 2); }
  static bool IsFourTileMeld(int type) {
    return type == MELD_KONG || type == MELD_CONCEALED_KONG || type == MELD_WIND_KONG;
  }
  // A concealed kong of the wild tile carries the 88-fan mark.
  bool Shows88Mark() const;
  // Paints the active panel (render thread, sprite list's lock held).
  void Draw(HDC dc);

  CMahJongClientTile* GetTile(int i) const { return i >= 0 && i < 4 ? m_apTile[i] : nullptr; }

  int m_bActive;
  int m_bHover;
  int32_t m_nType;
  CMahJongClientTile* m_apTile[4];
  int32_t m_nX, m_nY;
  int32_t m_nWidth, m_nHeight;

 private:
  void PlaceTiles();
  IClientFrame* m_pFrame;
};
