// The services of the table's main frame that everything below it in
// client/ and gamewnd/ uses. app/'s CMainFrame implements it; tests
// implement it themselves. Later pieces add members here. Portable: only
// names of Windows types and of the classes it hands out.
#pragma once

#include <cstdint>

struct HDC__;
typedef struct HDC__* HDC;

class CGameTheme;
class CThemeData;
class CSpriteList;
class CTableCanvas;
class CMahJongClient;
struct TABLE_INFO;

class IClientFrame {
 public:
  // ---- the table theme, its canvas and the canvas's sprite list
  // The theme for drawing (Windows code).
  virtual CGameTheme* GetTheme() = 0;
  // The same theme's values, for portable code.
  virtual const CThemeData* GetThemeData() = 0;
  virtual CTableCanvas* GetCanvas() = 0;
  virtual CSpriteList* GetSpriteList() = 0;

  // ---- the game object
  // The table's client game object, or null before the table's set-up.
  virtual CMahJongClient* GetGame() = 0;
  // The game object's table record, or null without a game object.
  virtual const TABLE_INFO* GetTableInfo() = 0;
  // Set once the own player has answered the table's ready check.
  virtual bool IsTableStarted() = 0;
  // Painting on the render thread, sprite list's lock held (no waiting for
  // the main thread): the players' name plates, avatars, scores and
  // countdowns (background level) ...
  virtual void PaintPlayersInfo(HDC dc) = 0;
  // ... and the scene level: every seat, the wall and the last tile (the
  // game object's), then the offered meld choices and the hovered tile's
  // hint panel (the frame's).
  virtual void PaintGameScene(HDC dc) = 0;
  virtual void PaintMeldChoices(HDC dc) = 0;
  virtual void PaintTileHint(HDC dc) = 0;

  // ---- the caption's texts
  virtual const char* GetVersionText() = 0;
  // The launch block's 20-character text after the user id (not always
  // terminated: read at most 20 bytes).
  virtual const char* GetLaunchText() = 0;
  virtual const char* GetUserId() = 0;
  // The own chair is above 3: the client only watches.
  virtual bool IsLookOn() = 0;

  // ---- sounds: group, id, voice variant (-1 none), pack, flags; nonzero
  // when the sound was started.
  virtual int PlayGameSound(int group, int id, int variant, int pack, uint32_t flags) = 0;

 protected:
  ~IClientFrame() {}
};
