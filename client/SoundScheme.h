// Game sounds: the request, how a request is resolved against the sound
// schemes to one file, and the command that hands a file to the platform's
// music-player program. Portable: the files, the random pick and the program
// folder come through ISoundFiles, so the rules are tested on the host; the
// queue (GameSoundQueue.h) and the music-player client run them on Windows.
//
// A scheme is ".\sound\soundNN.ini" (NN the scheme number in two digits):
// section "GG-III" (group and id in decimal; for discards, group 2, the id's
// kind bits 0xFF0 in three hexadecimal digits, so all copies of a tile share
// one), key "Sound%d" with the variant or "Sound" for variant -1, value a
// comma-separated list of file names under "<program>\sound\soundNN\".
#pragma once

#include <cstddef>
#include <cstdint>

struct SOUND_REQUEST {
  uint32_t nGroup;   // the kind of event
  uint32_t nId;      // the event in the group (for group 2 the tile code)
  int32_t nVariant;  // usually the player's voice; -1 none
  uint32_t nPack;    // the sound scheme; 0 is the fallback scheme
  uint32_t nFlags;   // nonzero sets bit 0 of the command flags
};

enum {
  SOUND_GROUP_PHRASE = 1,
  SOUND_GROUP_DISCARD = 2,
  SOUND_GROUP_CLAIM = 4,
  SOUND_GROUP_TABLE = 5,
  SOUND_GROUP_NOTICE = 6,
  SOUND_LIST_SIZE = 1024,   // a scheme value with its NUL
  SOUND_MAX_ENTRIES = 12,   // names of a list that are used
  SOUND_PATH_SIZE = 260,
  MUSIC_NAME_MAX = 255,     // bytes of a file name the command holds
  MUSIC_BUFFER_SIZE = 260,  // sender handle and name
};

// The outside world of resolving a request.
class ISoundFiles {
 public:
  virtual ~ISoundFiles() {}
  // The scheme file's value of section/key into out (empty default,
  // truncated to size - 1 characters); answers the characters copied.
  virtual int ReadValue(const char* iniPath, const char* section, const char* key, char* out, int size) = 0;
  virtual bool Exists(const char* path) = 0;
  // A random number 0 .. count - 1 for a list of count entries.
  virtual int Rand(int count) = 0;
  // The program's folder, without a trailing backslash.
  virtual bool ProgramDir(char* out, size_t size) = 0;
};

// ".\sound\sound%02d.ini".
void SoundSchemeFile(uint32_t pack, char* out, size_t size);
// "%02d-%03d", or for group 2 "02-%03X" with the id's bits 0xFF0.
void SoundSectionName(uint32_t group, uint32_t id, char* out, size_t size);
// "Sound%d", or "Sound" for variant -1.
void SoundKeyName(int32_t variant, char* out, size_t size);
// One step of the fallback chain after a lookup found nothing: a pack other
// than 0 becomes 0; in pack 0 a variant 1 becomes 0, another variant -1,
// and -1 ends the chain (false).
bool NextSoundFallback(uint32_t* pack, int32_t* variant);

// Splits list in place at commas into at most max entries: spaces before an
// entry are skipped and spaces before its comma cut; empty entries between
// commas count. Answers the number of entries.
int SplitSoundList(char* list, char** entries, int max);

// The scheme value of the request into list (SOUND_LIST_SIZE bytes);
// 1 when it is not empty.
int FindSoundFile(ISoundFiles& files, uint32_t pack, uint32_t group, uint32_t id, int32_t variant, char* list);
// Resolves a request through the fallbacks to one listed name (a random one
// of several) and its path "<program>\sound\soundNN\<name>" in path
// (SOUND_PATH_SIZE bytes); 1 when that file exists. A path that would not
// fit, or a name too long for the music command, is refused with a log line.
int PickSoundFile(ISoundFiles& files, const SOUND_REQUEST* request, char* path);

// The command to the music-player program, as WM_COPYDATA carries it.
struct MUSIC_COMMAND {
  uint32_t nData;    // dwData: command flags << 16, | 1 when a name follows
  uint32_t nSize;    // cbData: 4 + name length + 1, or 4
  uint8_t abBuffer[MUSIC_BUFFER_SIZE];  // the sender's window handle (u32), the name with NUL
};

// The command flags of a play: bit 0 for a nonzero flags word, bit 4 when
// the third value is 0.
uint32_t MusicCommandFlags(uint32_t flagsWord, uint32_t thirdValue);
// Builds the command; false (nothing built, a log line) for a name longer
// than MUSIC_NAME_MAX bytes.
bool PackMusicCommand(uint32_t sender, const char* name, uint32_t commandFlags, MUSIC_COMMAND* command);
