// What a table theme consists of: every layout key (section, type, whether
// it is required, where its value goes) and every picture (file, size
// letter, folder, whether it is optional, and the layout its users expect).
// The loader, the tests and the default theme generator all read this one
// description. Portable: no Windows header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Same layout as the Windows RECT and POINT.
struct ThemeRect {
  int32_t left, top, right, bottom;
  int32_t Width() const { return right - left; }
  int32_t Height() const { return bottom - top; }
};
struct ThemePoint {
  int32_t x, y;
};

// ---- layout values, one struct per layout-file section ----
struct ThemeMainWndKeys {
  ThemeRect rcChatDlg, rcCaption, rcMagicBar;
  ThemeRect rcMainButton[19];
  ThemeRect rcAvatar[4];
  ThemePoint ptShow[4], ptTail[4];
  ThemeRect rcShowCartoon[4];
  ThemePoint ptCallCartoon[4], ptWinCartoon[4], ptPaoCartoon[4];
  ThemeRect rcMiniHelp;
  ThemePoint ptFirstText;
  int32_t nLineWidth, nLineHeight;
  ThemeRect rcRoundWind[2];
  ThemeRect rcDoorWind[4], rcMultiple[4];
  ThemePoint ptEastWin[4];
  ThemeRect rcFlower[4];
  ThemePoint ptDecideHunTile;
  ThemeRect rcTileWall[4];
  ThemePoint ptHandFirstTile[4], ptShowFirstTile[4];
  ThemeRect rcDiscardTile[4];
  ThemeRect rcDiscardTileShadow[4], rcState[4];
  ThemePoint ptShowGroup[15];
  ThemePoint ptShowGroupFirstTile[2];
  ThemeRect rcShowGroupIcon, rc88FanIcon, rcDiceDomain;
};
struct ThemeTimerKeys {
  ThemeRect rcOrb, rcNumber, rcSandglass, rcArrow[4];
};
struct ThemeLogoKeys {
  ThemePoint ptCenter;
};
struct ThemeCalltipKeys {
  ThemeRect rcFirstTip;
  ThemePoint ptFansInfo, ptLeftTileInfo;
};
struct ThemeResultWndKeys {
  ThemePoint ptResultWnd;
  ThemeRect rcAdvert;
  ThemePoint ptHandTile, ptWinTile, ptFlowerTile;
  ThemeRect rcFans, rcMark;
  ThemePoint ptFan, ptBtn[2];
  ThemeRect rcTimer, rcScrollBar, rcWinMode, rcPaoMode, rcWinNick, rcPaoNick, rcFanbmp, rcTotalFans;
  ThemePoint ptDrawn, ptDrawnText;
  ThemePoint ptWSign[4], ptLSign[4];
  ThemeRect rcScore[4];
  ThemePoint ptDigit[4];
  ThemeRect rcNickName[4], rcState[4];
  int32_t nNumber;
  ThemeRect rcRoundEndTip;
};
struct ThemeSoundWndKeys {
  ThemePoint ptWnd, ptTip[4];
  ThemeRect rcInnerWnd, rcTipWnd, rcSelect, rcScrollBar;
  ThemePoint ptBtn[7];
  ThemeRect rcChatSwitch;
};
// ScoreWnd's rcWnd and the list keys of the fixed section lScoreWnd.
struct ThemeScoreWndKeys {
  ThemeRect rcWnd;
  ThemePoint ptList, ptTile;
  int32_t nRowHeigt, cnFirstColWidth, nColWidth, cnMaxRow, cnMaxCol;
  ThemeRect rcScrollBar, rcOkBtn;
  ThemePoint ptDefault;
};
// HelpWnd's ptWnd and the keys of the fixed section lHelpWnd.
struct ThemeHelpWndKeys {
  ThemePoint ptWnd;
  ThemeRect rcHelp;
  ThemePoint ptBtnClose, ptBtnView;
};
struct ThemeCallSetupWndKeys {
  ThemePoint ptWnd;
};
struct ThemeMultipleScoreKeys {
  ThemeRect rcWnd, rcTimer, rcButton[5];
  ThemePoint ptTip;          // optional
  ThemeRect rcFlagDistance;  // optional
};
struct ThemeAwardKeys {
  ThemeRect rcWnd;
  ThemePoint ptRequest1, ptRequest2, ptAward1, ptAward2;
};
struct ThemeWinFailKeys {
  ThemeRect rcWnd, rcFans;
  ThemePoint ptFan, ptTimer;
  ThemeRect rcScrollBar;
};
struct ThemeFanHelperKeys {
  ThemeRect rcWnd;
  ThemePoint ptWinStyle[5], ptBtn[3], ptFirstTile;
  ThemeRect rcResult, rcScrollBar;
  ThemePoint ptSun;
  ThemeRect rcBtn3;
};
struct ThemeItemKeys {
  ThemePoint ptTipPos;
  ThemeRect rcItemSelStone;
  ThemePoint ptItemFlash[4];
};
struct ThemeItemDlgYesNoKeys {
  ThemeRect rcWnd, rcBtnOK, rcBtnCancel;
  ThemePoint ptTime, ptTile[4], ptBuffer;
};
struct ThemeItemDlgMoPaiKeys {
  ThemeRect rcWnd, rcBtnAgain, rcBtnOK;
  ThemePoint ptTime, ptTile[2], ptBuffer;
};
struct ThemeItemFindInfoKeys {
  ThemeRect rcWnd;
  ThemePoint ptTime, ptCount[4];
  ThemeRect rcBtnOK;
  ThemePoint ptTile;
};
struct ThemeExchangeKeys {
  ThemeRect rcWnd;
  ThemePoint ptBtn[3];
};
struct ThemeNewADKeys {
  ThemeRect rcWnd;
};

// Every section's values, as the theme object holds them.
struct ThemeLayout {
  ThemeMainWndKeys MainWnd;
  ThemeTimerKeys Timer;
  ThemeLogoKeys Logo;
  ThemeCalltipKeys Calltip;
  ThemeResultWndKeys ResultWnd;
  ThemeSoundWndKeys ThemeSoundWnd;
  ThemeScoreWndKeys ScoreWnd;
  ThemeHelpWndKeys HelpWnd;
  ThemeCallSetupWndKeys CallSetupWnd;
  ThemeMultipleScoreKeys MultipleScore;
  ThemeAwardKeys Award;
  ThemeWinFailKeys WinFail;
  ThemeFanHelperKeys FanHelper;
  ThemeItemKeys Item;
  ThemeItemDlgYesNoKeys ItemDlgYesNo;
  ThemeItemDlgMoPaiKeys ItemDlgMoPai;
  ThemeItemFindInfoKeys ItemFindInfo;
  ThemeExchangeKeys Exchange;
  ThemeNewADKeys NewAD;
};

enum ThemeKeyType { THEME_RECT, THEME_POINT, THEME_INT };

// One layout key as read, numbered keys already formatted ("rcMainButton7").
struct ThemeKeyDef {
  std::string section;  // as written after the size letter, or the whole name when fixed
  std::string key;
  ThemeKeyType type;
  bool fixedSection;  // "lScoreWnd" and "lHelpWnd": no size letter is put before it
  bool optional;      // a missing value is only logged
  int32_t intDefault;
  size_t offset;      // of the value in ThemeLayout
  std::string logLine;  // written when the value is missing
};

// The keys in the order they are read.
const std::vector<ThemeKeyDef>& ThemeLayoutKeys();

// ---- the animation timings of section "CartoonConfig" ----
enum ThemeTimingIndex {
  THEME_TIMING_UP,
  THEME_TIMING_MOVE,
  THEME_TIMING_DISCARD,
  THEME_TIMING_SORT,
  THEME_TIMING_DRAWTILE,
  THEME_TIMING_HUNTILE,
  THEME_TIMING_SHOWTILE,
  THEME_TIMING_DICE,
  THEME_TIMING_SHUFFLE,
  THEME_TIMING_PUSHTILE,
  THEME_TIMING_CALL,
  THEME_TIMING_WIN,
  THEME_TIMING_AWARD,
  THEME_TIMING_LIGHTBALL,
  THEME_TIMING_XUANGANG,
  THEME_TIMING_QIANGGANGED,
  THEME_TIMING_COUNT
};
struct ThemeTimingDef {
  const char* intervalKey;
  const char* countKey;
  uint32_t intervalFast, intervalSlow, count;
};
extern const ThemeTimingDef kThemeTimings[THEME_TIMING_COUNT];

// ---- pictures ----
enum ThemeLetter {
  THEME_LETTER_SIZE,  // 'L' or 'M' by the table's size class
  THEME_LETTER_L,     // always 'L' (the game windows' pictures)
  THEME_LETTER_NONE,  // no letter before the file name
};
enum ThemeFolder {
  THEME_FOLDER_THEME,    // the theme's own folder (its name)
  THEME_FOLDER_LOGO,     // "Logo"
  THEME_FOLDER_TILE,     // "tile"
  THEME_FOLDER_DEFAULT,  // always "default", whatever the theme
};
enum ThemeImageKind {
  THEME_IMAGE_BITMAP,  // through the picture loader
  THEME_IMAGE_DIB,     // read as a DIB section (LoadImage)
  THEME_IMAGE_GIF,     // an animated picture with its "_a" alpha companion
};
// The shape the users of a picture expect of it.
enum ThemeLayoutRule {
  THEME_RULE_PLAIN,       // any size
  THEME_RULE_WINDOW,      // the table size (1024 x 768 or 800 x 600), magenta corners
  THEME_RULE_STRIP,       // `cells` equal cells side by side
  THEME_RULE_GRID,        // `cells` columns x `rows` rows of equal cells
  THEME_RULE_BODY,        // tile body strip of 4 cells, each within 800 x 201
  THEME_RULE_FACES,       // face sheet: 9 x 5 cells with 1-px lines between them
  THEME_RULE_HALVES,      // picture in the left half, AND mask in the right half
  THEME_RULE_MARKS,       // 4 cells side by side, picture row over mask row
  THEME_RULE_BLEND,       // blended whole: within 800 x 201
  THEME_RULE_ANIMATION,   // GIF: frame 0's delay value is its frame count; alpha of equal size
};

// X(id, file, letter, folder, kind, optional, rule, cells, rows)
#define THEME_IMAGE_LIST(X)                                                                    \
  X(MAINBACK, "mainback.bmp", SIZE, THEME, BITMAP, 0, WINDOW, 0, 0)                            \
  X(NOTACTIVATETITLE, "notactivatetitle.bmp", SIZE, THEME, BITMAP, 0, WINDOW, 0, 0)            \
  X(MINIHELP, "minihelp.bmp", SIZE, THEME, BITMAP, 0, PLAIN, 0, 0)                             \
  X(ROUNDWIND, "RoundWind.bmp", SIZE, THEME, BITMAP, 0, STRIP, 8, 0)                           \
  X(WIND0, "wind0.bmp", SIZE, THEME, BITMAP, 0, STRIP, 4, 0)                                   \
  X(WIND1, "wind1.bmp", SIZE, THEME, BITMAP, 0, STRIP, 4, 0)                                   \
  X(WIND2, "wind2.bmp", SIZE, THEME, BITMAP, 0, STRIP, 4, 0)                                   \
  X(WIND3, "wind3.bmp", SIZE, THEME, BITMAP, 0, STRIP, 4, 0)                                   \
  X(FLOWER, "flower.bmp", SIZE, THEME, BITMAP, 0, HALVES, 2, 0)                                \
  X(LOGO, "Logo.bmp", SIZE, LOGO, BITMAP, 0, PLAIN, 0, 0)                                      \
  X(MAINBUTTON0, "mainbutton0.bmp", NONE, THEME, DIB, 0, STRIP, 4, 0)                          \
  X(MAINBUTTON1, "mainbutton1.bmp", SIZE, THEME, BITMAP, 0, STRIP, 5, 0)                       \
  X(MAINBUTTON2, "mainbutton2.bmp", SIZE, THEME, BITMAP, 0, STRIP, 5, 0)                       \
  X(MAINBUTTON3, "mainbutton3.bmp", SIZE, THEME, BITMAP, 0, STRIP, 4, 0)                       \
  X(MAINBUTTON4, "mainbutton4.bmp", SIZE, THEME, BITMAP, 0, STRIP, 4, 0)                       \
  X(MAINBUTTON5, "mainbutton5.bmp", SIZE, THEME, BITMAP, 0, STRIP, 4, 0)                       \
  X(MAINBUTTON6, "mainbutton6.bmp", SIZE, THEME, BITMAP, 0, STRIP, 4, 0)                       \
  X(MAINBUTTON7, "mainbutton7.bmp", SIZE, THEME, BITMAP, 0, STRIP, 8, 0)                       \
  X(MAINBUTTON8, "mainbutton8.bmp", SIZE, THEME, BITMAP, 0, STRIP, 8, 0)                       \
  X(MAINBUTTON9, "mainbutton9.bmp", SIZE, THEME, BITMAP, 0, STRIP, 8, 0)                       \
  X(MAINBUTTON10, "mainbutton10.bmp", SIZE, THEME, BITMAP, 0, STRIP, 5, 0)                     \
  X(MAINBUTTON11, "mainbutton11.bmp", SIZE, THEME, BITMAP, 0, STRIP, 4, 0)                     \
  X(MAINBUTTON12, "mainbutton12.bmp", SIZE, THEME, BITMAP, 0, STRIP, 4, 0)                     \
  X(MAINBUTTON13, "mainbutton13.bmp", SIZE, THEME, BITMAP, 0, STRIP, 4, 0)                     \
  X(MAINBUTTON14, "mainbutton14.bmp", SIZE, THEME, BITMAP, 0, STRIP, 8, 0)                     \
  X(MAINBUTTON15, "mainbutton15.bmp", SIZE, THEME, BITMAP, 0, STRIP, 4, 0)                     \
  X(MAINBUTTON16, "mainbutton16.bmp", SIZE, THEME, BITMAP, 0, STRIP, 4, 0)                     \
  X(MAINBUTTON17, "mainbutton17.bmp", SIZE, THEME, BITMAP, 0, STRIP, 4, 0)                     \
  X(MAINBUTTON18, "mainbutton18.bmp", SIZE, THEME, BITMAP, 0, STRIP, 4, 0)                     \
  X(TILEBODY0, "tilebody0.bmp", SIZE, TILE, BITMAP, 0, BODY, 4, 0)                             \
  X(TILEBODY1, "tilebody1.bmp", SIZE, TILE, BITMAP, 0, BODY, 4, 0)                             \
  X(TILEBODY2, "tilebody2.bmp", SIZE, TILE, BITMAP, 0, BODY, 4, 0)                             \
  X(TILEBODY3, "tilebody3.bmp", SIZE, TILE, BITMAP, 0, BODY, 4, 0)                             \
  X(TILEBODY4, "tilebody4.bmp", SIZE, TILE, BITMAP, 0, BODY, 4, 0)                             \
  X(TILEBODY5, "tilebody5.bmp", SIZE, TILE, BITMAP, 0, BODY, 4, 0)                             \
  X(TILEBODY7, "tilebody7.bmp", SIZE, TILE, BITMAP, 0, BODY, 4, 0)                             \
  X(TILEBODY8, "tilebody8.bmp", SIZE, TILE, BITMAP, 0, BODY, 4, 0)                             \
  X(TILEBODY9, "tilebody9.bmp", SIZE, TILE, BITMAP, 0, BODY, 4, 0)                             \
  X(TILEBODY11, "tilebody11.bmp", SIZE, TILE, BITMAP, 0, BODY, 4, 0)                           \
  X(TILEBODY12, "tilebody12.bmp", SIZE, TILE, BITMAP, 0, BODY, 4, 0)                           \
  X(TILEBODY13, "tilebody13.bmp", SIZE, TILE, BITMAP, 0, BODY, 4, 0)                           \
  X(TILEBODY16, "tilebody16.bmp", SIZE, TILE, BITMAP, 0, BODY, 4, 0)                           \
  X(TILEBODY17, "tilebody17.bmp", SIZE, TILE, BITMAP, 0, BODY, 4, 0)                           \
  X(TILEFACE3, "tileface3.bmp", SIZE, TILE, BITMAP, 0, FACES, 9, 5)                            \
  X(TILEFACE4, "tileface4.bmp", SIZE, TILE, BITMAP, 0, FACES, 9, 5)                            \
  X(TILEFACE5, "tileface5.bmp", SIZE, TILE, BITMAP, 0, FACES, 9, 5)                            \
  X(TILEFACE6, "tileface6.bmp", SIZE, TILE, BITMAP, 0, FACES, 9, 5)                            \
  X(TILEFACE7, "tileface7.bmp", SIZE, TILE, BITMAP, 0, FACES, 9, 5)                            \
  X(TILEFACE19, "tileface19.bmp", SIZE, TILE, BITMAP, 0, FACES, 9, 5)                          \
  X(GAINTILEMARKL, "gaintilemarkl.bmp", SIZE, TILE, BITMAP, 0, MARKS, 4, 2)                    \
  X(GAINTILEMARKM, "gaintilemarkm.bmp", SIZE, TILE, BITMAP, 0, MARKS, 4, 2)                    \
  X(DISCARDTILESHADOW, "discardtileshadow.bmp", SIZE, THEME, BITMAP, 0, BLEND, 0, 0)           \
  X(SHOWGROUP0, "showgroup0.bmp", SIZE, THEME, BITMAP, 1, HALVES, 2, 0)                        \
  X(SHOWGROUP1, "showgroup1.bmp", SIZE, THEME, BITMAP, 1, STRIP, 3, 0)                         \
  X(DICE, "Dice.bmp", NONE, TILE, BITMAP, 0, STRIP, 21, 0)                                     \
  X(STATE, "state.bmp", NONE, DEFAULT, BITMAP, 0, STRIP, 5, 0)                                 \
  X(TIMER0, "timer0.bmp", SIZE, THEME, BITMAP, 0, PLAIN, 0, 0)                                 \
  X(TIMER1, "timer1.bmp", SIZE, THEME, BITMAP, 0, STRIP, 4, 0)                                 \
  X(TIMER2, "timer2.bmp", SIZE, THEME, BITMAP, 0, GRID, 10, 2)                                 \
  X(TIMER3, "timer3.bmp", SIZE, THEME, BITMAP, 0, STRIP, 15, 0)                                \
  X(CALLTIP, "calltip.bmp", SIZE, THEME, BITMAP, 0, PLAIN, 0, 0)                               \
  X(RESULTWND, "ResultWnd.bmp", L, THEME, BITMAP, 0, PLAIN, 0, 0)                              \
  X(RESULTWNDBTNSTART, "ResultWndBtnStart.bmp", L, THEME, BITMAP, 0, STRIP, 4, 0)              \
  X(RESULTWNDBTNEXIT, "ResultWndBtnExit.bmp", L, THEME, BITMAP, 0, STRIP, 4, 0)                \
  X(WINSTATE, "winstate.bmp", L, THEME, BITMAP, 0, PLAIN, 0, 0)                                \
  X(TIMERNUMBER, "timernumber.bmp", L, THEME, BITMAP, 0, STRIP, 10, 0)                         \
  X(RESULTMARK, "ResultMark.bmp", L, THEME, BITMAP, 0, PLAIN, 0, 0)                            \
  X(WINMODE, "WinMode.BMP", L, THEME, BITMAP, 0, PLAIN, 0, 0)                                  \
  X(RESULTWNDDRAWN, "ResultWndDrawn.bmp", L, THEME, BITMAP, 0, STRIP, 2, 0)                    \
  X(RESULTNUMBER1, "resultnumber1.bmp", L, THEME, BITMAP, 0, STRIP, 10, 0)                     \
  X(RESULTSIGN1, "resultsign1.bmp", L, THEME, BITMAP, 0, STRIP, 2, 0)                          \
  X(RESULTNUMBER2, "resultnumber2.bmp", L, THEME, BITMAP, 0, STRIP, 10, 0)                     \
  X(RESULTSIGN2, "resultsign2.bmp", L, THEME, BITMAP, 0, STRIP, 2, 0)                          \
  X(DIGIT, "digit.bmp", L, THEME, BITMAP, 0, STRIP, 10, 0)                                     \
  X(SCOREWND, "ScoreWnd.bmp", L, THEME, BITMAP, 0, PLAIN, 0, 0)                                \
  X(SCOREDEFAULT, "ScoreDefault.bmp", L, THEME, BITMAP, 0, PLAIN, 0, 0)                        \
  X(SCROLLBAR, "Scrollbar.bmp", L, THEME, BITMAP, 0, GRID, 4, 3)                                    \
  X(OKBTN, "OKBtn.bmp", L, THEME, BITMAP, 0, STRIP, 4, 0)                                      \
  X(STATE0, "state0.gif", L, THEME, GIF, 0, ANIMATION, 0, 0)                                   \
  X(STATE1, "state1.bmp", L, THEME, BITMAP, 0, PLAIN, 0, 0)                                    \
  X(STATE2, "state2.bmp", L, THEME, BITMAP, 0, PLAIN, 0, 0)                                    \
  X(STATE3, "state3.bmp", L, THEME, BITMAP, 0, PLAIN, 0, 0)                                    \
  X(STATE4, "state4.gif", L, THEME, GIF, 0, ANIMATION, 0, 0)                                   \
  X(STATE5, "state5.gif", L, THEME, GIF, 0, ANIMATION, 0, 0)                                   \
  X(STATE6, "state6.gif", L, THEME, GIF, 0, ANIMATION, 0, 0)                                   \
  X(STATE7, "state7.gif", L, THEME, GIF, 0, ANIMATION, 0, 0)                                   \
  X(STATE8, "state8.gif", L, THEME, GIF, 0, ANIMATION, 0, 0)                                   \
  X(STATE9, "state9.gif", L, THEME, GIF, 0, ANIMATION, 0, 0)                                   \
  X(STATE10, "state10.bmp", L, THEME, BITMAP, 0, PLAIN, 0, 0)                                  \
  X(STATE11, "state11.gif", L, THEME, GIF, 0, ANIMATION, 0, 0)                                 \
  X(STATE12, "state12.gif", L, THEME, GIF, 0, ANIMATION, 0, 0)                                 \
  X(AWARD0, "award0.gif", L, THEME, GIF, 0, ANIMATION, 0, 0)                                   \
  X(AWARD1, "award1.gif", L, THEME, GIF, 0, ANIMATION, 0, 0)                                   \
  X(AWARD2, "award2.gif", L, THEME, GIF, 0, ANIMATION, 0, 0)                                   \
  X(LIGHTBALL, "lightball.gif", L, THEME, GIF, 0, ANIMATION, 0, 0)                             \
  X(THEMESOUNDWND, "ThemeSoundWnd.bmp", L, THEME, BITMAP, 0, PLAIN, 0, 0)                      \
  X(THEMESOUNDLINE01, "ThemeSoundLine01.bmp", L, THEME, BITMAP, 0, PLAIN, 0, 0)                \
  X(THEMESOUNDLINE02, "ThemeSoundLine02.bmp", L, THEME, BITMAP, 0, PLAIN, 0, 0)                \
  X(THEMESOUNDSELECT, "ThemeSoundSelect.bmp", L, THEME, BITMAP, 0, PLAIN, 0, 0)                \
  X(THEMESOUNDTIP, "ThemeSoundTip.bmp", L, THEME, BITMAP, 0, PLAIN, 0, 0)                      \
  X(CHATSWITCH, "ChatSwitch.bmp", L, THEME, BITMAP, 0, STRIP, 8, 0)                            \
  X(THEMESOUNDBTN1, "ThemeSoundBtn1.bmp", L, THEME, BITMAP, 0, STRIP, 2, 0)                    \
  X(THEMESOUNDBTN2, "ThemeSoundBtn2.bmp", L, THEME, BITMAP, 0, STRIP, 2, 0)                    \
  X(THEMESOUNDBTN3, "ThemeSoundBtn3.bmp", L, THEME, BITMAP, 0, STRIP, 2, 0)                    \
  X(THEMESOUNDBTN4, "ThemeSoundBtn4.bmp", L, THEME, BITMAP, 0, STRIP, 2, 0)                    \
  X(THEMESOUNDBTN5, "ThemeSoundBtn5.bmp", L, THEME, BITMAP, 0, STRIP, 2, 0)                    \
  X(THEMESOUNDBTN6, "ThemeSoundBtn6.bmp", L, THEME, BITMAP, 0, STRIP, 2, 0)                    \
  X(THEMESOUNDBTN7, "ThemeSoundBtn7.bmp", L, THEME, BITMAP, 0, STRIP, 2, 0)                    \
  X(HELPWND, "HelpWnd.bmp", L, THEME, BITMAP, 0, PLAIN, 0, 0)                                  \
  X(HELPWNDBTNCLOSE, "HelpWndBtnClose.bmp", L, THEME, BITMAP, 0, STRIP, 4, 0)                  \
  X(MULTIPLESCORE, "multiplescore.bmp", L, THEME, BITMAP, 0, PLAIN, 0, 0)                      \
  X(MULTIPLESCOREBTN, "MultipleScoreBtn.bmp", L, THEME, BITMAP, 0, STRIP, 4, 0)                \
  X(AUTOFLAG, "autoflag.bmp", L, THEME, BITMAP, 0, PLAIN, 0, 0)                                \
  X(AWARDWND, "Award.bmp", SIZE, THEME, BITMAP, 0, PLAIN, 0, 0)                                \
  X(WINFAIL, "WinFail.bmp", L, THEME, BITMAP, 0, PLAIN, 0, 0)                                  \
  X(FANHELPERWND, "FanHelperWnd.bmp", L, THEME, BITMAP, 0, PLAIN, 0, 0)                        \
  X(FANHELPERTILE, "FanHelperTile.bmp", L, THEME, BITMAP, 0, GRID, 9, 5)                        \
  X(FANHELPERHEAD, "FanHelperHead.bmp", L, THEME, BITMAP, 0, STRIP, 2, 0)                      \
  X(FANHELPERBTN0, "FanHelperBtn0.bmp", L, THEME, BITMAP, 0, STRIP, 4, 0)                      \
  X(FANHELPERBTN1, "FanHelperBtn1.bmp", L, THEME, BITMAP, 0, STRIP, 5, 0)                      \
  X(FANHELPERBTN2, "FanHelperBtn2.bmp", L, THEME, BITMAP, 0, STRIP, 4, 0)                      \
  X(FANHELPERBTN3, "FanHelperBtn3.bmp", L, THEME, BITMAP, 0, STRIP, 4, 0)                      \
  X(HUNTILE, "huntile.bmp", L, THEME, BITMAP, 0, PLAIN, 0, 0)                                  \
  X(ITEMFINDWND, "ItemFindWnd.bmp", L, THEME, BITMAP, 0, PLAIN, 0, 0)                          \
  X(ITEMFINDBTN, "ItemFindBtn.bmp", L, THEME, BITMAP, 0, STRIP, 4, 0)                          \
  X(DOUBLESTATE, "DoubleState.bmp", L, THEME, BITMAP, 0, STRIP, 4, 0)                          \
  X(TORTOISESTATE, "TortoiseState.bmp", L, THEME, BITMAP, 0, STRIP, 4, 0)                      \
  X(ITEMDLGYESNO, "ItemDlgYesno.bmp", L, THEME, BITMAP, 0, PLAIN, 0, 0)                        \
  X(ITEMDLGYESNOOKBTN, "ItemDlgYesnoOKBtn.bmp", L, THEME, BITMAP, 0, STRIP, 4, 0)              \
  X(ITEMDLGYESNOCANCELBTN, "ItemDlgYesnoCancelBtn.bmp", L, THEME, BITMAP, 0, STRIP, 4, 0)      \
  X(ITEMDLGMOPAI, "ItemDlgMopai.bmp", L, THEME, BITMAP, 0, PLAIN, 0, 0)                        \
  X(ITEMDLGMOPAIAGAINBTN, "ItemDlgMopaiAgainBtn.bmp", L, THEME, BITMAP, 0, STRIP, 4, 0)        \
  X(ITEMDLGMOPAIOKBTN, "ItemDlgMopaiOKBtn.bmp", L, THEME, BITMAP, 0, STRIP, 4, 0)              \
  X(ITEMCHANGEMARK, "ItemChangeMark.bmp", L, THEME, BITMAP, 0, STRIP, 2, 0)                    \
  X(EXCHANGEWND, "ExchangeWnd.bmp", L, THEME, BITMAP, 0, PLAIN, 0, 0)                          \
  X(EXCHANGEBTN0, "ExchangeBtn0.bmp", L, THEME, BITMAP, 0, STRIP, 4, 0)                        \
  X(EXCHANGEBTN1, "ExchangeBtn1.bmp", L, THEME, BITMAP, 0, STRIP, 4, 0)                        \
  X(EXCHANGEBTN2, "ExchangeBtn2.bmp", L, THEME, BITMAP, 0, STRIP, 4, 0)                        \
  X(FAN88, "88番.bmp", L, THEME, BITMAP, 0, PLAIN, 0, 0)                                        \
  X(FAN0, "fan0.bmp", L, THEME, BITMAP, 0, PLAIN, 0, 0)                                        \
  X(FAN1, "fan1.bmp", L, THEME, BITMAP, 0, PLAIN, 0, 0)                                        \
  X(FAN2, "fan2.bmp", L, THEME, BITMAP, 0, PLAIN, 0, 0)                                        \
  X(FAN3, "fan3.bmp", L, THEME, BITMAP, 0, PLAIN, 0, 0)                                        \
  X(FAN4, "fan4.bmp", L, THEME, BITMAP, 0, PLAIN, 0, 0)                                        \
  X(FAN5, "fan5.bmp", L, THEME, BITMAP, 0, PLAIN, 0, 0)                                        \
  X(FAN6, "fan6.bmp", L, THEME, BITMAP, 0, PLAIN, 0, 0)                                        \
  X(FAN7, "fan7.bmp", L, THEME, BITMAP, 0, PLAIN, 0, 0)                                        \
  X(FAN8, "fan8.bmp", L, THEME, BITMAP, 0, PLAIN, 0, 0)                                        \
  X(FAN9, "fan9.bmp", L, THEME, BITMAP, 0, PLAIN, 0, 0)                                        \
  X(FAN10, "fan10.bmp", L, THEME, BITMAP, 0, PLAIN, 0, 0)                                      \
  X(FAN11, "fan11.bmp", L, THEME, BITMAP, 0, PLAIN, 0, 0)                                      \
  X(FAN12, "fan12.bmp", L, THEME, BITMAP, 0, PLAIN, 0, 0)                                      \
  X(FAN13, "fan13.bmp", L, THEME, BITMAP, 0, PLAIN, 0, 0)                                      \
  X(FAN14, "fan14.bmp", L, THEME, BITMAP, 0, PLAIN, 0, 0)                                      \
  X(FAN15, "fan15.bmp", L, THEME, BITMAP, 0, PLAIN, 0, 0)                                      \
  X(FAN16, "fan16.bmp", L, THEME, BITMAP, 0, PLAIN, 0, 0)                                      \
  X(FAN17, "fan17.bmp", L, THEME, BITMAP, 0, PLAIN, 0, 0)

// Picture ids in load order: TI_MAINBACK, TI_WIND0 + seat, TI_FAN0 + n, ...
enum ThemeImageId {
#define THEME_IMAGE_ENUM(id, ...) TI_##id,
  THEME_IMAGE_LIST(THEME_IMAGE_ENUM)
#undef THEME_IMAGE_ENUM
  TI_COUNT
};

struct ThemeImageDef {
  ThemeImageId id;
  const char* file;  // code page 936 in the program, UTF-8 in the host tools
  ThemeLetter letter;
  ThemeFolder folder;
  ThemeImageKind kind;
  bool optional;
  ThemeLayoutRule rule;
  int cells, rows;
  const char* logFormat;  // one %s: the file name
};
extern const ThemeImageDef kThemeImages[TI_COUNT];

// The tile sets: which body and face file each of the 20 sets uses, or -1
// (a set that shares another's picture names that set's file).
struct ThemeTileSetDef {
  int body;  // ThemeImageId or -1
  int face;  // ThemeImageId or -1
};
extern const ThemeTileSetDef kThemeTileSets[20];
// The step of each set (spacing or raise), large and medium size classes.
extern const int kThemeTileStep[2][20];

// ---- size classes and paths ----
// The table is large when wider than 800 and higher than 600.
inline bool ThemeIsLargeTable(int width, int height) { return width > 800 && height > 600; }
// The letter of the layout sections ('l' / 'm').
inline char ThemeSectionLetter(int width, int height) {
  return ThemeIsLargeTable(width, height) ? 'l' : 'm';
}
// "lMainWnd", or the fixed section's own name.
std::string ThemeSectionName(const ThemeKeyDef& key, char letter);
// The folder a picture lives in for a theme ("default", "tile", "Logo").
std::string ThemeImageFolder(const ThemeImageDef& image, const std::string& themeName);
// The relative path of a picture, backslash-separated as the program opens
// it ("default\\Lmainback.bmp"); `large` picks the table's letter.
std::string ThemeImagePath(const ThemeImageDef& image, const std::string& themeName, bool large);
// The alpha companion of an animated picture ("state0.gif" -> "state0_a.gif").
std::string ThemeAlphaFile(const char* file);
