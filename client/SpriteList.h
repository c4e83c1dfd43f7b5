// The table's animation clock: a fixed list of up to 256 animation records,
// kept in drawing order (highest layer first), advanced by the render
// thread with the milliseconds that really passed. The list tells each
// entry's owner what happened (IAnimationSink::OnAnimEvent) and the canvas
// asks the owners to paint their started entries.
//
// One re-entrant lock guards the entries; every operation takes it. It is
// also the lock the render and main threads share for drawing through the
// theme's shared DCs. Owners' callbacks run with it held and may add, start
// and remove entries: Advance finds its entry again by id after every
// callback, so no other entry is skipped, ended or advanced twice, and
// entries added during a pass wait for the next one. Portable.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

#include "client/AnimRecord.h"

// Told when an entry of the list starts playing (Restart, or the state set to
// playing), under the list's lock on the thread that started it: a render
// thread that rests while nothing plays wakes on it. Posts or signals only.
class ISpritePlayWatcher {
 public:
  virtual void OnSpritePlaying() = 0;

 protected:
  ~ISpritePlayWatcher() {}
};

class CSpriteList {
 public:
  static constexpr int MAX_ENTRIES = 256;

  CSpriteList();
  virtual ~CSpriteList();
  CSpriteList(const CSpriteList&) = delete;
  CSpriteList& operator=(const CSpriteList&) = delete;

  // Copies request words 0-9 (an interval of 0 becomes 1); the entry is
  // idle until Restart. The new id, or 0 when the list is full.
  uint32_t Add(const ANIM_RECORD* request);
  // Pointers into the list stay valid only under the lock and while nothing
  // is added or removed.
  ANIM_RECORD* Find(uint32_t id);
  ANIM_RECORD* GetAt(int index);
  int GetCount() const { return m_nCount; }
  // One entry, or every entry for ANIM_ID_ALL; each leaves with
  // ANIM_EVENT_END raised on a copy.
  void Remove(uint32_t id);
  // Every entry whose kind is not among kinds[0 .. n-1], last to first.
  void RemoveAllExcept(const uint32_t* kinds, int n);
  // Frame 0, playing, ANIM_EVENT_START: 1 (the count for ANIM_ID_ALL), 0 for
  // an unknown id or one below 2.
  int Restart(uint32_t id);
  // States 1 (FRAME), 2 (PAUSE), 3 (STOP): 1 (the count for ANIM_ID_ALL),
  // 0 for an unknown id or another state.
  int SetState(uint32_t id, uint32_t state);
  int Stop(uint32_t id) { return SetState(id, ANIM_STATE_STOPPED); }
  // Advances the playing entries; the number that moved at least a frame.
  int Advance(uint32_t elapsed);
  // Stores the event in the entry and tells its owner if it asked for it.
  void Notify(uint32_t event, ANIM_RECORD* record);
  // True while an entry is playing (Advance would move it in time).
  bool IsAnyPlaying();

  // One watcher at a time (the render thread's loop); null for none.
  // ClearPlayWatcher forgets it only if it is still `watcher`. Neither takes
  // the lock: an owner may forget its watcher while a stuck thread holds it.
  void SetPlayWatcher(ISpritePlayWatcher* watcher);
  void ClearPlayWatcher(ISpritePlayWatcher* watcher);

  void Lock() { m_lock.lock(); }
  void Unlock() { m_lock.unlock(); }

  // Calls draw(record) for every entry that is not idle, in list order; the
  // count is read once. Under the lock.
  template <class F>
  void ForEachShown(F&& draw) {
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    const int n = m_nCount;
    for (int i = 0; i < n; ++i) {
      ANIM_RECORD* record = GetAt(i);
      if (record && record->nState != ANIM_STATE_IDLE) draw(record);
    }
  }

  // For tests: the counter the next Add increments.
  void SetIdCounter(uint32_t value);

 private:
  int IndexOf(uint32_t id) const;
  void EraseAt(int index);
  uint32_t NextId();
  // The ids of every entry, in list order (reversed when asked), for the
  // operations that raise an event on each: callbacks may change the list.
  int SnapshotIds(uint32_t* ids, bool reversed) const;
  // apply(entry) on the entry with id, or on each entry for ANIM_ID_ALL
  // found again by id; the number done (for ANIM_ID_ALL, the count).
  template <class F>
  int ApplyById(uint32_t id, F apply);
  void TellPlaying();

  ANIM_RECORD m_aEntries[MAX_ENTRIES];
  uint32_t m_aPass[MAX_ENTRIES];  // the Advance pass that visited the entry
  int m_nCount;
  uint32_t m_nIdCounter;
  const uint32_t m_nFirstId;
  bool m_bIdsWrapped;  // ids may now meet entries that still hold them
  uint32_t m_nPass;
  uint32_t m_nVersion;  // changes with every add and removal
  bool m_bAdvancing;
  std::atomic<ISpritePlayWatcher*> m_pPlayWatcher;
  std::recursive_mutex m_lock;
};

// Holds a sprite list's lock for a scope.
class CSpriteListLock {
 public:
  explicit CSpriteListLock(CSpriteList* list) : m_pList(list) {
    if (m_pList) m_pList->Lock();
  }
  ~CSpriteListLock() {
    if (m_pList) m_pList->Unlock();
  }
  CSpriteListLock(const CSpriteListLock&) = delete;
  CSpriteListLock& operator=(const CSpriteListLock&) = delete;

 private:
  CSpriteList* m_pList;
};
