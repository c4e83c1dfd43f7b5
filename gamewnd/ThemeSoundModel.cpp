/*
 * Keeps the phrase table and the recent phrases, and turns a page command into a list of phrase
 * ids. LoadPhrases has to run before FillPage can give the type pages or the full page, while the
 * history page comes from LoadHistory and AddHistory alone. HitTestRow and WheelStep keep no state
 * and work from the caller's scroll position.
 */
#include "gamewnd/ThemeSoundModel.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/services/QMUtil.h"

namespace {

std::string PhraseSection(uint32_t id) {
  char section[24];
  std::snprintf(section, sizeof section, "01-%u", id);
  return section;
}

}  // namespace

std::string SoundPhraseFile(int scheme) {
  char path[32];
  std::snprintf(path, sizeof path, ".\\sound\\sound%02d.ini", scheme);
  return path;
}

int GetSoundPhraseType(IThemeProfile& file, uint32_t id) { return file.GetInt(PhraseSection(id).c_str(), "Type", -1); }

std::string GetSoundPhraseText(IThemeProfile& file, uint32_t id) {
  char text[THEME_SOUND_TEXT_CHARS + 1];
  text[0] = 0;
  file.GetString(PhraseSection(id).c_str(), "Text", "", text, sizeof text);
  // The last byte is set by hand, so the text ends inside the buffer whatever GetString wrote
  // there.
  text[THEME_SOUND_TEXT_CHARS] = 0;
  return text;
}

void CThemeSoundModel::LoadPhrases(IThemeProfile& file) {
  m_phrases.clear();
  // The first id without a type ends the table: with 10001, 10002 and 10004 in the file, 10004 is
  // not loaded.
  for (uint32_t id = THEME_SOUND_FIRST_ID; m_phrases.size() < THEME_SOUND_MAX_PHRASES; ++id) {
    int type = GetSoundPhraseType(file, id);
    if (type == -1) break;
    m_phrases.push_back({id, type});
  }
  std::stable_sort(m_phrases.begin(), m_phrases.end(),
                   [](const THEME_SOUND_PHRASE& a, const THEME_SOUND_PHRASE& b) { return a.type < b.type; });
}

std::vector<uint32_t> CThemeSoundModel::FillPage(int command) const {
  std::vector<uint32_t> page;
  if (command == THEME_SOUND_PAGE_HISTORY) return m_history;
  // Commands map to types by subtracting 139, so command 142 lists the phrases of type 3.
  for (const THEME_SOUND_PHRASE& p : m_phrases)
    if (command == THEME_SOUND_PAGE_ALL || p.type == command - (THEME_SOUND_PAGE_FIRST - 1)) page.push_back(p.id);
  return page;
}

void CThemeSoundModel::AddHistory(uint32_t id) {
  auto it = std::find(m_history.begin(), m_history.end(), id);
  if (it != m_history.end()) {
    m_history.erase(it);
  } else if (m_history.size() >= THEME_SOUND_MAX_HISTORY) {
    m_history.erase(m_history.begin());
  }
  m_history.push_back(id);
}

void CThemeSoundModel::LoadHistory(const char* text, IThemeProfile& file) {
  m_history.clear();
  if (!text) return;
  std::string kept(text, strnlen(text, THEME_SOUND_HISTORY_CHARS));
  const char* p = kept.c_str();
  while (p && *p) {
    int value = 0;
    p = NextListInt(p, &value);
    if (value == 0) break;
    if (GetSoundPhraseType(file, (uint32_t)value) == -1) continue;
    // A value repeated by hand keeps one place, as AddHistory would.
    if (std::find(m_history.begin(), m_history.end(), (uint32_t)value) != m_history.end()) continue;
    // A list that is too long loses its oldest entries, so the last 15 accepted ids remain.
    if (m_history.size() >= THEME_SOUND_MAX_HISTORY) m_history.erase(m_history.begin());
    m_history.push_back((uint32_t)value);
  }
}

std::string CThemeSoundModel::SaveHistory() const {
  std::string out;
  for (uint32_t id : m_history) out += std::to_string(id) + ",";
  return out;
}

int CThemeSoundModel::HitTestRow(const ThemeRect& inner, int rowHeight, int scrollPos, int pageSize, int x, int y) {
  if (rowHeight <= 0) return -1;
  if (x < inner.left || x >= inner.right || y < inner.top || y >= inner.bottom) return -1;
  // With the list's top at 10, rows 20 high and scroll position 5, y = 55 gives 5 + 45 / 20 = 7,
  // which a page of 7 phrases rejects.
  int row = scrollPos + (y - inner.top) / rowHeight;
  return row >= 0 && row < pageSize ? row : -1;
}

int CThemeSoundModel::WheelStep(int page, int delta, int pos) {
  if (delta == 0) return 0;
  if (page == THEME_SOUND_PAGE_ALL) {
    if (delta < 0) return 3;
    // At the top a turn up gives 0, which the panel takes as no scroll at all.
    return pos >= 1 ? -3 : 0;
  }
  return delta < 0 ? 1 : -1;
}
