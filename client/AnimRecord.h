// One animation of the table (a flying tile, a die, a clock, an effect) as
// the sprite list keeps it, and the interface through which the list tells
// the animation's owner what happened and asks it to paint the entry.
// Portable: no Windows header (HDC is only named).
#pragma once

#include <cstdint>

struct HDC__;
typedef struct HDC__* HDC;

class IAnimationSink;

// Event codes, also the bits of dwEventMask.
enum : uint32_t {
  ANIM_EVENT_START = 1,   // started or restarted
  ANIM_EVENT_PAUSE = 2,   // set to paused
  ANIM_EVENT_STOP = 4,    // set to stopped, or a hold-mode entry reached its last frame
  ANIM_EVENT_END = 8,     // left the list (the record is a copy then)
  ANIM_EVENT_LOOP = 16,   // a loop-mode entry wrapped to frame 0
  ANIM_EVENT_FRAME = 32,  // the frame advanced, or the state was set to playing
};

// What happens at the last frame; any other value behaves as ONCE.
enum : uint32_t {
  ANIM_MODE_HOLD = 1,  // stop there and stay in the list, drawn
  ANIM_MODE_ONCE = 2,  // leave the list
  ANIM_MODE_LOOP = 3,  // start again at frame 0
};

enum : uint32_t {
  ANIM_STATE_IDLE = 0,     // added, not started: neither advanced nor drawn
  ANIM_STATE_PLAYING = 1,  // advanced and drawn
  ANIM_STATE_PAUSED = 2,   // drawn, not advanced
  ANIM_STATE_STOPPED = 3,  // drawn, not advanced
};

// Ids: 0 is no entry, ANIM_ID_ALL every entry; Add hands out 2 ... 0xFFFFFFFE.
enum : uint32_t {
  ANIM_ID_NONE = 0,
  ANIM_ID_FIRST = 2,
  ANIM_ID_ALL = 0xFFFFFFFFu,
};

// What an entry shows (nKind), by owner.
enum : uint32_t {
  ANIM_KIND_TILE_LIFT = 1,      // tile: a hand tile lifted or lowered
  ANIM_KIND_TILE_SORT = 2,      // tile: sliding while the hand is sorted
  ANIM_KIND_TILE_MOVE = 3,      // tile: moving to a new place
  ANIM_KIND_TILE_FLOWER = 11,   // tile: a flower moving to the seat's flowers
  ANIM_KIND_TILE_DISCARD = 12,  // tile: flying to the river
  ANIM_KIND_TILE_DRAW = 13,     // tile: a drawn tile flying into the hand
  ANIM_KIND_TILE_MELD = 14,     // tile: moving into a meld
  ANIM_KIND_TILE_WILD = 15,     // tile: the wild-tile indicator
  ANIM_KIND_SHUFFLE = 21,       // game object
  ANIM_KIND_PUSH_WALL = 22,     // game object
  ANIM_KIND_HAND_START = 24,    // frame
  ANIM_KIND_DIE = 31,           // die
  ANIM_KIND_SEAT_ARRANGE = 41,  // seat: the hand laid out again at the end
  ANIM_KIND_CLAIM_LABEL = 42,   // frame
  ANIM_KIND_TURN_CLOCK = 51,    // frame
  ANIM_KIND_WAIT_CLOCK = 52,    // frame
  ANIM_KIND_REFUSED_HAND = 53,  // game object
  ANIM_KIND_CALL_EFFECT = 54,   // frame
  ANIM_KIND_WIN_EFFECT = 55,    // frame
  ANIM_KIND_VOICE_TEXT = 61,    // frame
  ANIM_KIND_SEAT_EFFECT = 71,   // frame
  ANIM_KIND_PLAYER_EFFECT = 73, // seat
  ANIM_KIND_PROP_FLIGHT = 74,   // props object
  ANIM_KIND_SPECIAL_MELD = 75,  // frame
};

// Words 0-9 are the owner's request, words 10-14 the list's run state.
struct ANIM_RECORD {
  int32_t nX;              // position, or for a moving tile the distance to travel
  int32_t nY;
  int32_t nLayer;          // drawing order, highest first
  uint32_t nInterval;      // ms per frame (0 counts as 1)
  uint32_t nFrameCount;    // the animation ends when nFrame reaches this
  uint32_t nMode;          // ANIM_MODE_*
  uint32_t nKind;          // what the entry shows, for the owner
  uint32_t nParam;         // the owner's own parameter
  uint32_t dwEventMask;    // ANIM_EVENT_* the owner wants
  IAnimationSink* pSink;   // the owner, not owned
  uint32_t nId;
  uint32_t nFrame;         // 0 ... nFrameCount
  uint32_t nElapsed;       // ms towards the next frame
  uint32_t nState;         // ANIM_STATE_*
  uint32_t nLastEvent;     // the last event raised for the entry
};
#if UINTPTR_MAX == 0xFFFFFFFFu
static_assert(sizeof(ANIM_RECORD) == 60, "ANIM_RECORD is fifteen 32-bit words");
#endif

// An animation's owner. Both calls run on the render thread with the sprite
// list's lock held: they post and request redraws, and never wait for the
// main thread.
class IAnimationSink {
 public:
  virtual int OnAnimEvent(uint32_t event, ANIM_RECORD* record) = 0;
  virtual int DrawAnim(HDC dc, ANIM_RECORD* record) = 0;
  virtual ~IAnimationSink() {}
};
