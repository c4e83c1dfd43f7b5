// The voice-phrase panel's data, apart from its window: the phrase table of
// the sound scheme's phrase file, the seven pages, the recent phrases kept
// in the profile, the row under a point and the mouse wheel's step (the
// GM_VOICE_PHRASE message is client/GameMsgBuild.h's BuildVoicePhrase).
// Portable: no Windows header.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "client/ThemeData.h"

enum {
  THEME_SOUND_MAX_PHRASES = 128,
  THEME_SOUND_FIRST_ID = 10001,
  THEME_SOUND_MAX_HISTORY = 15,
  THEME_SOUND_HISTORY_CHARS = 1023,  // of the profile value read
  THEME_SOUND_TEXT_CHARS = 255,
  // The page commands: phrase types 1 to 5, every phrase, the history.
  THEME_SOUND_PAGE_FIRST = 140,
  THEME_SOUND_PAGE_ALL = 145,
  THEME_SOUND_PAGE_HISTORY = 146,
};

// The phrase file of a scheme: ".\sound\sound%02d.ini".
std::string SoundPhraseFile(int scheme);
// A phrase's "Type" (-1 when missing) and "Text" (empty when missing, at
// most 255 characters) in section "01-<id>" of a phrase file.
int GetSoundPhraseType(IThemeProfile& file, uint32_t id);
std::string GetSoundPhraseText(IThemeProfile& file, uint32_t id);

struct THEME_SOUND_PHRASE {
  uint32_t id;
  int32_t type;
};

class CThemeSoundModel {
 public:
  // The table: ids from 10001 up to the first without a type, at most 128,
  // ordered by type (ids of one type keep their order).
  void LoadPhrases(IThemeProfile& file);
  // The page list of a page command (140-146).
  std::vector<uint32_t> FillPage(int command) const;

  // The history: an id said again moves to the end; a 16th distinct id
  // drops the oldest.
  void AddHistory(uint32_t id);
  // From the profile value: numbers separated by spaces and commas, up to
  // the end or a 0; ids without a type in the phrase file are dropped.
  void LoadHistory(const char* text, IThemeProfile& file);
  // "%d," for each id.
  std::string SaveHistory() const;

  // The row (index into the page) at a point, -1 outside the list or past
  // the page's phrases. inner is the list rectangle.
  static int HitTestRow(const ThemeRect& inner, int rowHeight, int scrollPos, int pageSize, int x, int y);
  // The scroll step of a wheel turn (delta > 0: up) on a page at a position.
  static int WheelStep(int page, int delta, int pos);

  std::vector<THEME_SOUND_PHRASE> m_phrases;
  std::vector<uint32_t> m_history;
};
