/*
 * Resolves a sound request to one existing file and packs a file name into a player command.
 * PickSoundFile drives the lookup: it builds file, section and key names, loosens the request
 * until a value turns up, then splits the value and picks an entry. PackMusicCommand is separate
 * and takes a finished name.
 */
#include "client/SoundScheme.h"

#include <cstdio>
#include <cstring>

#include "base/LogFile.h"
#include "base/MsgHeader.h"

void SoundSchemeFile(uint32_t pack, char* out, size_t size) {
  std::snprintf(out, size, ".\\sound\\sound%02d.ini", static_cast<int>(pack));
}

void SoundSectionName(uint32_t group, uint32_t id, char* out, size_t size) {
  if (group == SOUND_GROUP_DISCARD)
    std::snprintf(out, size, "%02d-%03X", static_cast<int>(group), id & 0xFF0u);
  else
    std::snprintf(out, size, "%02d-%03d", static_cast<int>(group), static_cast<int>(id));
}

void SoundKeyName(int32_t variant, char* out, size_t size) {
  if (variant == -1)
    std::snprintf(out, size, "Sound");
  else
    std::snprintf(out, size, "Sound%d", static_cast<int>(variant));
}

// Pack 3 with variant 1 is tried as 3/1, 0/1, 0/0 and 0/-1, then the chain ends.
bool NextSoundFallback(uint32_t* pack, int32_t* variant) {
  if (*pack != 0) {
    *pack = 0;
    return true;
  }
  if (*variant == -1) return false;
  *variant = *variant == 1 ? 0 : -1;
  return true;
}

int SplitSoundList(char* list, char** entries, int max) {
  int n = 0;
  char* p = list;
  while (n < max) {
    while (*p == ' ') ++p;
    if (!*p) break;
    char* start = p;
    while (*p && *p != ',') ++p;
    char* end = p;
    while (end > start && end[-1] == ' ') --end;
    // Read before the terminator is written, since end equals p when no spaces were trimmed and
    // the comma would be overwritten. A trailing comma adds no entry.
    const bool comma = *p == ',';
    *end = 0;  // also ends the entry where its comma was
    entries[n++] = start;
    if (!comma) break;
    p = (p > end ? p : end) + 1;
  }
  return n;
}

int FindSoundFile(ISoundFiles& files, uint32_t pack, uint32_t group, uint32_t id, int32_t variant, char* list) {
  char file[40], section[40], key[24];
  SoundSchemeFile(pack, file, sizeof file);
  SoundSectionName(group, id, section, sizeof section);
  SoundKeyName(variant, key, sizeof key);
  // Cleared first, so a read that writes nothing counts as not found.
  list[0] = 0;
  files.ReadValue(file, section, key, list, SOUND_LIST_SIZE);
  list[SOUND_LIST_SIZE - 1] = 0;
  return list[0] != 0;
}

int PickSoundFile(ISoundFiles& files, const SOUND_REQUEST* request, char* path) {
  path[0] = 0;
  uint32_t pack = request->nPack;
  int32_t variant = request->nVariant;
  char list[SOUND_LIST_SIZE];
  // A value of spaces alone counts as found: it stops the fallback and then yields no entries.
  while (!FindSoundFile(files, pack, request->nGroup, request->nId, variant, list))
    if (!NextSoundFallback(&pack, &variant)) return 0;

  char* entries[SOUND_MAX_ENTRIES];
  const int n = SplitSoundList(list, entries, SOUND_MAX_ENTRIES);
  if (n == 0) return 0;
  int pick = n > 1 ? files.Rand(n) : 0;
  if (pick < 0 || pick >= n) pick = 0;
  const char* name = entries[pick];
  if (!*name) return 0;

  char dir[SOUND_PATH_SIZE];
  if (!files.ProgramDir(dir, sizeof dir)) return 0;
  // Uses the pack where the list was found, which the fallback may have changed to 0.
  const int len = std::snprintf(path, SOUND_PATH_SIZE, "%s\\sound\\sound%02d\\%s", dir, static_cast<int>(pack), name);
  // Lengths 256 to 259 fit the path buffer but not the command, so they are refused too.
  if (len < 0 || len >= SOUND_PATH_SIZE || len > MUSIC_NAME_MAX) {
    g_LogFile.Log("【CGameSoundQueue::PickSoundFile】声音文件名过长(%d字节)，不播放：%.200s", len, name);
    path[0] = 0;
    return 0;
  }
  return files.Exists(path) ? 1 : 0;
}

uint32_t MusicCommandFlags(uint32_t flagsWord, uint32_t thirdValue) {
  return (flagsWord ? 0x01u : 0) | (thirdValue == 0 ? 0x10u : 0);
}

bool PackMusicCommand(uint32_t sender, const char* name, uint32_t commandFlags, MUSIC_COMMAND* command) {
  // The zero fill also supplies the name's NUL, which the copy below leaves out.
  std::memset(command, 0, sizeof *command);
  StoreLE32(command->abBuffer, sender);
  if (!name) {
    command->nData = commandFlags << 16;
    command->nSize = 4;
    return true;
  }
  const size_t len = strnlen(name, MUSIC_NAME_MAX + 1);
  if (len > MUSIC_NAME_MAX) {
    g_LogFile.Log("【CMusicProcessClient::SendCommand】文件名超过%d字节，不发送：%.200s", MUSIC_NAME_MAX, name);
    return false;
  }
  std::memcpy(command->abBuffer + 4, name, len);
  command->nData = commandFlags << 16 | 1;
  // A 10-byte name gives 15; the longest, 255, gives 260 and fills the buffer exactly.
  command->nSize = static_cast<uint32_t>(4 + len + 1);
  return true;
}
