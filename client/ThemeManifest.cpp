// The theme's keys and pictures as data.
#include "client/ThemeManifest.h"

#include <cstdio>

namespace {

// Builds the key list in reading order.
class KeyList {
 public:
  // Only the pointer is kept, so the vector must outlive this object. Each key method appends to
  // it, and nothing here sorts or removes entries.
  explicit KeyList(std::vector<ThemeKeyDef>* out) : m_out(out) {}

  // Log forms: by the key alone, by section and key, or by a member name.
  enum Log { BY_KEY, BY_SECTION_KEY, BY_MEMBER };

  // Sets the state that Add copies into each later key, until the next call. The default arguments
  // also reset: a plain Section after a fixed one clears m_fixed, so HelpWnd after lScoreWnd gets
  // a size letter again.
  void Section(const char* name, Log log, const char* member = "", bool fixed = false) {
    m_section = name;
    m_log = log;
    m_member = member;
    m_fixed = fixed;
  }
  void Rect(const char* key, size_t offset) { Add(key, THEME_RECT, offset, false); }
  void Point(const char* key, size_t offset) { Add(key, THEME_POINT, offset, false); }
  void OptionalRect(const char* key, size_t offset) { Add(key, THEME_RECT, offset, true); }
  void OptionalPoint(const char* key, size_t offset) { Add(key, THEME_POINT, offset, true); }
  // The default goes only into intDefault. Rect and point keys leave that field 0.
  void Int(const char* key, size_t offset, int32_t def) {
    Add(key, THEME_INT, offset, false, def);
  }
  // key0 .. key(n-1); the array's elements lie `stride` bytes apart.
  void Rects(const char* pattern, size_t offset, int n) { Numbered(pattern, THEME_RECT, offset, n); }
  void Points(const char* pattern, size_t offset, int n) { Numbered(pattern, THEME_POINT, offset, n); }

  // A group of per-seat keys, read seat by seat: {key0 of each ..}, {key1 ..}.
  struct Member {
    // Used as the snprintf format with one int argument, so it needs exactly one %d or %i; the two
    // print alike.
    const char* pattern;
    ThemeKeyType type;
    // Offset of the array's element 0. Seats adds the seat number times the element size.
    size_t offset;
  };
  // The outer loop is the seat, so three members give rcAvatar0, ptShow0, ptTail0, rcAvatar1 and
  // so on, twelve keys in all. Each member's array must have four elements, because the seat count
  // is fixed here.
  void Seats(std::initializer_list<Member> members) {
    for (int seat = 0; seat < 4; ++seat)
      for (const Member& m : members)
        AddNumbered(m.pattern, m.type, m.offset + size_t(seat) * Size(m.type), seat);
  }

 private:
  // Whatever is not a rect is sized as a point, so numbered groups may hold only rects and points,
  // not THEME_INT keys.
  static size_t Size(ThemeKeyType t) { return t == THEME_RECT ? sizeof(ThemeRect) : sizeof(ThemePoint); }
  // For rcMainButton%d, i = 7 gives the key rcMainButton7 at offset + 7 * 16 bytes. Nothing checks
  // n against the array, so it must equal the element count declared in ThemeLayout; a larger n
  // would point into the members that follow.
  void Numbered(const char* pattern, ThemeKeyType type, size_t offset, int n) {
    for (int i = 0; i < n; ++i) AddNumbered(pattern, type, offset + size_t(i) * Size(type), i);
  }
  // Numbered keys are always required and carry no default. Their log line replaces the one Add
  // made, so the section's Log form has no effect on them.
  void AddNumbered(const char* pattern, ThemeKeyType type, size_t offset, int i) {
    char key[64];
    std::snprintf(key, sizeof key, pattern, i);
    // The reference is to the vector's last element and must be used before the next Add, since a
    // push_back may move the elements.
    ThemeKeyDef& d = Add(key, type, offset, false);
    // A numbered group's line names the formatted key.
    d.logLine = std::string("Load Resouce Error::") + key;
  }
  // Every key passes through here and takes a copy of the current section state, so Section must
  // be called before the first key.
  ThemeKeyDef& Add(const std::string& key, ThemeKeyType type, size_t offset, bool optional,
                   int32_t def = 0) {
    // The plain fields of ThemeKeyDef have no initial values, so each one has to be assigned
    // below. A field added to the struct needs a line here too.
    ThemeKeyDef d;
    d.section = m_section;
    d.key = key;
    d.type = type;
    d.fixedSection = m_fixed;
    d.optional = optional;
    d.intDefault = def;
    d.offset = offset;
    // Examples of the three forms: "Load Resouce Error::rcCaption", "LOAD RESOURCE
    // ERROR:Timer-rcOrb" and "LOAD RESOURCE ERROR:m_sFanHelperPosInfo.rcWnd". The section appears
    // without its size letter, because the table size is not known when the list is built.
    switch (m_log) {
      case BY_KEY:
        d.logLine = "Load Resouce Error::" + key;
        break;
      case BY_SECTION_KEY:
        d.logLine = "LOAD RESOURCE ERROR:" + m_section + "-" + key;
        break;
      case BY_MEMBER:
        d.logLine = "LOAD RESOURCE ERROR:" + m_member + "." + key;
        break;
    }
    m_out->push_back(d);
    return m_out->back();
  }

  std::vector<ThemeKeyDef>* m_out;
  std::string m_section, m_member;
  Log m_log = BY_KEY;
  bool m_fixed = false;
};

// Gives the byte offset of a nested member; for an array, that of its first element. It relies on
// ThemeLayout staying a plain struct of integers, with no virtual functions or other members that
// would break standard layout.
#define AT(member) offsetof(ThemeLayout, member)

// The order of the calls is the order of the resulting list, so moving a line changes the reading
// order. Key type, count and offset must agree with the ThemeLayout member named in AT, as the
// compiler checks none of them against it.
std::vector<ThemeKeyDef> BuildKeys() {
  std::vector<ThemeKeyDef> keys;
  KeyList k(&keys);
  k.Section("MainWnd", KeyList::BY_KEY);
  k.Rect("rcChatDlg", AT(MainWnd.rcChatDlg));
  k.Rect("rcCaption", AT(MainWnd.rcCaption));
  k.Rect("rcMagicBar", AT(MainWnd.rcMagicBar));
  k.Rects("rcMainButton%d", AT(MainWnd.rcMainButton), 19);
  k.Seats({{"rcAvatar%d", THEME_RECT, AT(MainWnd.rcAvatar)},
           {"ptShow%i", THEME_POINT, AT(MainWnd.ptShow)},
           {"ptTail%i", THEME_POINT, AT(MainWnd.ptTail)}});
  // A separate call rather than more members above: all twelve avatar, show and tail keys come
  // before the first cartoon key.
  k.Seats({{"rcShowCartoon%d", THEME_RECT, AT(MainWnd.rcShowCartoon)},
           {"ptCallCartoon%d", THEME_POINT, AT(MainWnd.ptCallCartoon)},
           {"ptWinCartoon%d", THEME_POINT, AT(MainWnd.ptWinCartoon)},
           {"ptPaoCartoon%d", THEME_POINT, AT(MainWnd.ptPaoCartoon)}});
  k.Rect("rcMiniHelp", AT(MainWnd.rcMiniHelp));
  k.Point("ptFirstText", AT(MainWnd.ptFirstText));
  k.Int("nLineWidth", AT(MainWnd.nLineWidth), 190);
  k.Int("nLineHeight", AT(MainWnd.nLineHeight), 21);
  k.Rects("rcRoundWind%d", AT(MainWnd.rcRoundWind), 2);
  k.Seats({{"rcDoorWind%d", THEME_RECT, AT(MainWnd.rcDoorWind)},
           {"rcMultiple%d", THEME_RECT, AT(MainWnd.rcMultiple)},
           {"ptEastWin%d", THEME_POINT, AT(MainWnd.ptEastWin)},
           {"rcFlower%d", THEME_RECT, AT(MainWnd.rcFlower)}});
  k.Point("ptDecideHunTile", AT(MainWnd.ptDecideHunTile));
  // With a single member, Rects and Seats would give the same keys in the same order; only groups
  // that interleave need Seats.
  k.Rects("rcTileWall%d", AT(MainWnd.rcTileWall), 4);
  k.Seats({{"ptHandFirstTile%d", THEME_POINT, AT(MainWnd.ptHandFirstTile)},
           {"ptShowFirstTile%d", THEME_POINT, AT(MainWnd.ptShowFirstTile)}});
  k.Rects("rcDiscardTile%d", AT(MainWnd.rcDiscardTile), 4);
  k.Seats({{"rcDiscardTileShadow%d", THEME_RECT, AT(MainWnd.rcDiscardTileShadow)},
           {"rcState%d", THEME_RECT, AT(MainWnd.rcState)}});
  k.Points("ptShowGroup%d", AT(MainWnd.ptShowGroup), 15);
  k.Points("ptShowGroupFirstTile%d", AT(MainWnd.ptShowGroupFirstTile), 2);
  k.Rect("rcShowGroupIcon", AT(MainWnd.rcShowGroupIcon));
  k.Rect("rc88FanIcon", AT(MainWnd.rc88FanIcon));
  k.Rect("rcDiceDomain", AT(MainWnd.rcDiceDomain));

  k.Section("Timer", KeyList::BY_SECTION_KEY);
  k.Rect("rcOrb", AT(Timer.rcOrb));
  k.Rect("rcNumber", AT(Timer.rcNumber));
  k.Rect("rcSandglass", AT(Timer.rcSandglass));
  k.Rects("rcArrow%d", AT(Timer.rcArrow), 4);

  k.Section("Logo", KeyList::BY_SECTION_KEY);
  k.Point("ptCenter", AT(Logo.ptCenter));
  // Replaces the line Add just made, "LOAD RESOURCE ERROR:Logo-ptCenter". It must directly follow
  // the Point call, because back() is whichever key was added last.
  keys.back().logLine = "LOAD RESOURCE ERROR::Logo";

  k.Section("Calltip", KeyList::BY_SECTION_KEY);
  k.Rect("rcFirstTip", AT(Calltip.rcFirstTip));
  k.Point("ptFansInfo", AT(Calltip.ptFansInfo));
  k.Point("ptLeftTileInfo", AT(Calltip.ptLeftTileInfo));

  k.Section("ResultWnd", KeyList::BY_SECTION_KEY);
  k.Point("ptResultWnd", AT(ResultWnd.ptResultWnd));
  k.Rect("rcAdvert", AT(ResultWnd.rcAdvert));
  k.Point("ptHandTile", AT(ResultWnd.ptHandTile));
  k.Point("ptWinTile", AT(ResultWnd.ptWinTile));
  k.Point("ptFlowerTile", AT(ResultWnd.ptFlowerTile));
  k.Rect("rcFans", AT(ResultWnd.rcFans));
  k.Rect("rcMark", AT(ResultWnd.rcMark));
  k.Point("ptFan", AT(ResultWnd.ptFan));
  k.Points("ptBtn%d", AT(ResultWnd.ptBtn), 2);
  k.Rect("rcTimer", AT(ResultWnd.rcTimer));
  k.Rect("rcScrollBar", AT(ResultWnd.rcScrollBar));
  k.Rect("rcWinMode", AT(ResultWnd.rcWinMode));
  k.Rect("rcPaoMode", AT(ResultWnd.rcPaoMode));
  k.Rect("rcWinNick", AT(ResultWnd.rcWinNick));
  k.Rect("rcPaoNick", AT(ResultWnd.rcPaoNick));
  k.Rect("rcFanbmp", AT(ResultWnd.rcFanbmp));
  k.Rect("rcTotalFans", AT(ResultWnd.rcTotalFans));
  k.Point("ptDrawn", AT(ResultWnd.ptDrawn));
  k.Point("ptDrawnText", AT(ResultWnd.ptDrawnText));
  k.Seats({{"ptWSign%d", THEME_POINT, AT(ResultWnd.ptWSign)},
           {"ptLSign%d", THEME_POINT, AT(ResultWnd.ptLSign)},
           {"rcScore%d", THEME_RECT, AT(ResultWnd.rcScore)},
           {"ptDigit%d", THEME_POINT, AT(ResultWnd.ptDigit)},
           {"rcNickName%d", THEME_RECT, AT(ResultWnd.rcNickName)},
           {"rcState%d", THEME_RECT, AT(ResultWnd.rcState)}});
  k.Int("nNumber", AT(ResultWnd.nNumber), 18);
  k.Rect("rcRoundEndTip", AT(ResultWnd.rcRoundEndTip));

  k.Section("ThemeSoundWnd", KeyList::BY_SECTION_KEY);
  k.Point("ptWnd", AT(ThemeSoundWnd.ptWnd));
  k.Points("ptTip%d", AT(ThemeSoundWnd.ptTip), 4);
  k.Rect("rcInnerWnd", AT(ThemeSoundWnd.rcInnerWnd));
  k.Rect("rcTipWnd", AT(ThemeSoundWnd.rcTipWnd));
  k.Rect("rcSelect", AT(ThemeSoundWnd.rcSelect));
  k.Rect("rcScrollBar", AT(ThemeSoundWnd.rcScrollBar));
  k.Points("ptBtn%d", AT(ThemeSoundWnd.ptBtn), 7);
  k.Rect("rcChatSwitch", AT(ThemeSoundWnd.rcChatSwitch));

  k.Section("ScoreWnd", KeyList::BY_SECTION_KEY);
  k.Rect("rcWnd", AT(ScoreWnd.rcWnd));
  // These values still land in ThemeLayout's ScoreWnd, beside rcWnd. On a large table both parts
  // come from section lScoreWnd; on a medium one rcWnd comes from mScoreWnd and the rest from
  // lScoreWnd.
  k.Section("lScoreWnd", KeyList::BY_SECTION_KEY, "", true);
  k.Point("ptList", AT(ScoreWnd.ptList));
  k.Point("ptTile", AT(ScoreWnd.ptTile));
  k.Int("nRowHeigt", AT(ScoreWnd.nRowHeigt), 16);
  k.Int("cnFirstColWidth", AT(ScoreWnd.cnFirstColWidth), 73);
  k.Int("nColWidth", AT(ScoreWnd.nColWidth), 80);
  k.Int("cnMaxRow", AT(ScoreWnd.cnMaxRow), 9);
  k.Int("cnMaxCol", AT(ScoreWnd.cnMaxCol), 5);
  k.Rect("rcScrollBar", AT(ScoreWnd.rcScrollBar));
  k.Rect("rcOkBtn", AT(ScoreWnd.rcOkBtn));
  k.Point("ptDefault", AT(ScoreWnd.ptDefault));

  k.Section("HelpWnd", KeyList::BY_SECTION_KEY);
  k.Point("ptWnd", AT(HelpWnd.ptWnd));
  // Same split as the score window: ptWnd depends on the table size, while the keys below come
  // from lHelpWnd at either size.
  k.Section("lHelpWnd", KeyList::BY_SECTION_KEY, "", true);
  k.Rect("rcHelp", AT(HelpWnd.rcHelp));
  k.Point("ptBtnClose", AT(HelpWnd.ptBtnClose));
  k.Point("ptBtnView", AT(HelpWnd.ptBtnView));

  k.Section("CallSetupWnd", KeyList::BY_SECTION_KEY);
  k.Point("ptWnd", AT(CallSetupWnd.ptWnd));

  k.Section("MultipleScore", KeyList::BY_SECTION_KEY);
  k.Rect("rcWnd", AT(MultipleScore.rcWnd));
  k.Rect("rcTimer", AT(MultipleScore.rcTimer));
  k.Rects("rcButton%d", AT(MultipleScore.rcButton), 5);
  // This key and the next are the only ones in the list marked optional.
  k.OptionalPoint("ptTip", AT(MultipleScore.ptTip));
  k.OptionalRect("rcFlagDistance", AT(MultipleScore.rcFlagDistance));

  k.Section("Award", KeyList::BY_SECTION_KEY);
  k.Rect("rcWnd", AT(Award.rcWnd));
  // Listed one by one because the names start at 1, while Points numbers from 0.
  k.Point("ptRequest1", AT(Award.ptRequest1));
  k.Point("ptRequest2", AT(Award.ptRequest2));
  k.Point("ptAward1", AT(Award.ptAward1));
  k.Point("ptAward2", AT(Award.ptAward2));

  k.Section("WinFail", KeyList::BY_SECTION_KEY);
  k.Rect("rcWnd", AT(WinFail.rcWnd));
  k.Rect("rcFans", AT(WinFail.rcFans));
  k.Point("ptFan", AT(WinFail.ptFan));
  k.Point("ptTimer", AT(WinFail.ptTimer));
  k.Rect("rcScrollBar", AT(WinFail.rcScrollBar));

  k.Section("FanHelper", KeyList::BY_MEMBER, "m_sFanHelperPosInfo");
  k.Rect("rcWnd", AT(FanHelper.rcWnd));
  k.Points("ptWinStyle%d", AT(FanHelper.ptWinStyle), 5);
  k.Points("ptBtn%d", AT(FanHelper.ptBtn), 3);
  k.Point("ptFirstTile", AT(FanHelper.ptFirstTile));
  k.Rect("rcResult", AT(FanHelper.rcResult));
  k.Rect("rcScrollBar", AT(FanHelper.rcScrollBar));
  k.Point("ptSun", AT(FanHelper.ptSun));
  // A key of its own, not part of the ptBtn group: that group ends at ptBtn2 and holds points,
  // while this is a rect. Its log line therefore follows the BY_MEMBER form.
  k.Rect("rcBtn3", AT(FanHelper.rcBtn3));

  k.Section("Item", KeyList::BY_SECTION_KEY);
  k.Point("ptTipPos", AT(Item.ptTipPos));
  k.Rect("rcItemSelStone", AT(Item.rcItemSelStone));
  k.Points("ptItemFlash%d", AT(Item.ptItemFlash), 4);

  k.Section("ItemDlgYesNo", KeyList::BY_SECTION_KEY);
  k.Rect("rcWnd", AT(ItemDlgYesNo.rcWnd));
  k.Rect("rcBtnOK", AT(ItemDlgYesNo.rcBtnOK));
  k.Rect("rcBtnCancel", AT(ItemDlgYesNo.rcBtnCancel));
  k.Point("ptTime", AT(ItemDlgYesNo.ptTime));
  k.Points("ptTile%d", AT(ItemDlgYesNo.ptTile), 4);
  k.Point("ptBuffer", AT(ItemDlgYesNo.ptBuffer));

  k.Section("ItemDlgMoPai", KeyList::BY_SECTION_KEY);
  k.Rect("rcWnd", AT(ItemDlgMoPai.rcWnd));
  k.Rect("rcBtnAgain", AT(ItemDlgMoPai.rcBtnAgain));
  k.Rect("rcBtnOK", AT(ItemDlgMoPai.rcBtnOK));
  k.Point("ptTime", AT(ItemDlgMoPai.ptTime));
  k.Points("ptTile%d", AT(ItemDlgMoPai.ptTile), 2);
  k.Point("ptBuffer", AT(ItemDlgMoPai.ptBuffer));

  k.Section("ItemFindInfo", KeyList::BY_MEMBER, "m_sItemFindPosInfo");
  k.Rect("rcWnd", AT(ItemFindInfo.rcWnd));
  k.Point("ptTime", AT(ItemFindInfo.ptTime));
  k.Points("ptCount%d", AT(ItemFindInfo.ptCount), 4);
  k.Rect("rcBtnOK", AT(ItemFindInfo.rcBtnOK));
  k.Point("ptTile", AT(ItemFindInfo.ptTile));

  k.Section("Exchange", KeyList::BY_SECTION_KEY);
  k.Rect("rcWnd", AT(Exchange.rcWnd));
  k.Points("ptBtn%d", AT(Exchange.ptBtn), 3);

  k.Section("NewAD", KeyList::BY_SECTION_KEY);
  k.Rect("rcWnd", AT(NewAD.rcWnd));
  return keys;
}

#undef AT

// Every format must keep exactly one %s, for the file name. The results are string literals, so
// kThemeImages can hold the pointers for the whole run.
const char* ImageLog(ThemeImageId id) {
  switch (id) {
    case TI_SCROLLBAR:
      return "Load Resource Error:%s";
    case TI_AUTOFLAG:
      return "Load Autoflag Error:%s";
    case TI_FAN88:
      return "Load Resource \"%s\" Error!!!";
    case TI_RESULTWND:
    case TI_SCOREWND:
    case TI_HELPWND:
      return "Load Resource Error::%s";
    default:
      return "Load Resouce Error::%s";
  }
}

}  // namespace

// Built on the first call and then shared. The reference stays valid until program exit, and the
// initialization of a local static is thread-safe in C++11 and later.
const std::vector<ThemeKeyDef>& ThemeLayoutKeys() {
  static const std::vector<ThemeKeyDef> keys = BuildKeys();
  return keys;
}

// Indexed by ThemeTimingIndex, so the rows must follow that enum's order. Row
// THEME_TIMING_DISCARD, for example, has 31 as its fast interval, 62 as its slow one and a count
// of 10. A missing row would still compile and leave null key names at the end.
const ThemeTimingDef kThemeTimings[THEME_TIMING_COUNT] = {
    {"UpIntervalTime", "UpLoopCount", 31, 31, 4},
    {"MoveIntervalTime", "MoveLoopCount", 31, 31, 5},
    {"DiscardIntervalTime", "DiscardLoopCount", 31, 62, 10},
    {"SortIntervalTime", "SortLoopCount", 62, 62, 10},
    {"DrawTileIntervalTime", "DrawTileLoopCount", 31, 62, 10},
    {"HunTileIntervalTime", "HunTileLoopCount", 62, 62, 10},
    {"ShowTileIntervalTime", "ShowTileLoopCount", 62, 62, 10},
    {"DiceIntervalTime", "DiceLoopCount", 31, 31, 60},
    {"ShuffleIntervalTime", "ShuffleLoopCount", 200, 200, 4},
    {"PushTileIntervalTime", "PushTileLoopCount", 50, 50, 8},
    {"CallIntervalTime", "CallLoopCount", 50, 100, 20},
    {"WinIntervalTime", "WinLoopCount", 50, 100, 20},
    {"AwardIntervalTime", "AwardLoopCount", 100, 150, 20},
    {"LightBallIntervalTime", "LightBallLoopCount", 50, 100, 20},
    {"XuanGangIntervalTime", "XuanGangLoopCount", 58, 100, 33},
    {"QiangGangedIntervalTime", "QiangGangedCount", 58, 100, 33},
};

// Expands the same list as the ThemeImageId enum, so kThemeImages[id].id == id holds for each
// picture, and one new list line extends both. ImageLog is not constexpr, so the table may be
// filled at program start; static initializers in other source files must not depend on it.
const ThemeImageDef kThemeImages[TI_COUNT] = {
#define THEME_IMAGE_DEF(id, file, letter, folder, kind, optional, rule, cells, rows)           \
  {TI_##id,       file, THEME_LETTER_##letter, THEME_FOLDER_##folder, THEME_IMAGE_##kind, \
   optional != 0, THEME_RULE_##rule, cells, rows, ImageLog(TI_##id)},
    THEME_IMAGE_LIST(THEME_IMAGE_DEF)
#undef THEME_IMAGE_DEF
};

// The index is the set number, which need not match the file number: set 6 joins body 4 with face
// 6, and set 10 reuses body 8. A face of -1 means no face file, so test for it before indexing
// kThemeImages.
const ThemeTileSetDef kThemeTileSets[20] = {
    {TI_TILEBODY0, -1},            {TI_TILEBODY1, -1},           {TI_TILEBODY2, -1},
    {TI_TILEBODY3, TI_TILEFACE3},  {TI_TILEBODY4, TI_TILEFACE4}, {TI_TILEBODY5, TI_TILEFACE5},
    {TI_TILEBODY4, TI_TILEFACE6},  {TI_TILEBODY7, TI_TILEFACE7}, {TI_TILEBODY8, -1},
    {TI_TILEBODY9, -1},            {TI_TILEBODY8, -1},           {TI_TILEBODY11, -1},
    {TI_TILEBODY12, -1},           {TI_TILEBODY13, -1},          {TI_TILEBODY12, -1},
    {TI_TILEBODY13, -1},           {TI_TILEBODY16, TI_TILEFACE4}, {TI_TILEBODY17, TI_TILEFACE5},
    {TI_TILEBODY16, TI_TILEFACE6}, {TI_TILEBODY17, TI_TILEFACE19},
};

// Row 0 is the large class and row 1 the medium one, so a "large" flag cannot be used directly as
// the index. The column is the set number: set 7 steps 20 when large and 16 when medium.
const int kThemeTileStep[2][20] = {
    {26, 6, 26, 23, 12, 13, 12, 20, 9, 9, 9, 20, 9, 9, 9, 9, 12, 12, 12, 12},
    {19, 6, 19, 19, 9, 9, 9, 16, 7, 7, 7, 16, 7, 7, 7, 7, 9, 9, 9, 9},
};

// With letter 'm', Timer becomes "mTimer", while lHelpWnd stays as it is for either letter.
std::string ThemeSectionName(const ThemeKeyDef& key, char letter) {
  if (key.fixedSection) return key.section;
  return std::string(1, letter) + key.section;
}

// Only pictures of THEME_FOLDER_THEME depend on themeName; it is returned unchanged, and the other
// folders ignore it.
std::string ThemeImageFolder(const ThemeImageDef& image, const std::string& themeName) {
  switch (image.folder) {
    case THEME_FOLDER_LOGO:
      return "Logo";
    case THEME_FOLDER_TILE:
      return "tile";
    case THEME_FOLDER_DEFAULT:
      return "default";
    default:
      return themeName;
  }
}

// Only builds the string; whether the file exists is not checked here.
std::string ThemeImagePath(const ThemeImageDef& image, const std::string& themeName, bool large) {
  std::string path = ThemeImageFolder(image, themeName) + "\\";
  // With large false and theme "default", timer0.bmp gives "default\Mtimer0.bmp", ResultWnd.bmp
  // gives "default\LResultWnd.bmp" because its letter is fixed, and Dice.bmp gives "tile\Dice.bmp"
  // because THEME_LETTER_NONE matches neither test.
  if (image.letter == THEME_LETTER_L || (image.letter == THEME_LETTER_SIZE && large))
    path += 'L';
  else if (image.letter == THEME_LETTER_SIZE)
    path += 'M';
  return path + image.file;
}

// Expects a non-null bare file name. No folder or size letter is added, and a dot in a folder name
// could be taken for the extension's.
std::string ThemeAlphaFile(const char* file) {
  std::string f = file;
  size_t dot = f.rfind('.');
  // Without an extension the suffix simply goes at the end: "state0" becomes "state0_a".
  if (dot == std::string::npos) return f + "_a";
  // The split is at the last dot, which stays with the extension: "a.b.gif" becomes "a.b_a.gif".
  return f.substr(0, dot) + "_a" + f.substr(dot);
}
