#include "client/SpriteList.h"

#include <cstring>

namespace {

typedef std::lock_guard<std::recursive_mutex> Hold;

const uint32_t ID_LIMIT = 0xFFFFFFFFu;  // the counter never hands this out

}  // namespace

CSpriteList::CSpriteList()
    : m_aEntries(),
      m_aPass(),
      m_nCount(0),
      m_nIdCounter(1),
      m_nFirstId(ANIM_ID_FIRST),
      m_bIdsWrapped(false),
      m_nPass(0),
      m_nVersion(0),
      m_bAdvancing(false),
      m_pPlayWatcher(nullptr) {}

CSpriteList::~CSpriteList() {}

void CSpriteList::SetIdCounter(uint32_t value) {
  Hold hold(m_lock);
  m_nIdCounter = value;
}

uint32_t CSpriteList::NextId() {
  for (;;) {
    if (++m_nIdCounter == ID_LIMIT) {
      m_nIdCounter = m_nFirstId;
      m_bIdsWrapped = true;
    }
    // After a wrap a long-lived entry may still hold the id.
    if (!m_bIdsWrapped || IndexOf(m_nIdCounter) < 0) return m_nIdCounter;
  }
}

uint32_t CSpriteList::Add(const ANIM_RECORD* request) {
  if (!request) return ANIM_ID_NONE;
  Hold hold(m_lock);
  if (m_nCount >= MAX_ENTRIES) return ANIM_ID_NONE;
  ANIM_RECORD entry;
  std::memset(&entry, 0, sizeof entry);
  entry.nX = request->nX;
  entry.nY = request->nY;
  entry.nLayer = request->nLayer;
  entry.nInterval = request->nInterval ? request->nInterval : 1;
  entry.nFrameCount = request->nFrameCount;
  entry.nMode = request->nMode;
  entry.nKind = request->nKind;
  entry.nParam = request->nParam;
  entry.dwEventMask = request->dwEventMask;
  entry.pSink = request->pSink;
  entry.nId = NextId();
  // Highest layer first; an entry goes after those of its own layer, so
  // equal layers keep the order in which they were added.
  int at = 0;
  while (at < m_nCount && m_aEntries[at].nLayer >= entry.nLayer) ++at;
  std::memmove(&m_aEntries[at + 1], &m_aEntries[at], size_t(m_nCount - at) * sizeof(ANIM_RECORD));
  std::memmove(&m_aPass[at + 1], &m_aPass[at], size_t(m_nCount - at) * sizeof(uint32_t));
  m_aEntries[at] = entry;
  m_aPass[at] = m_nPass;  // a pass that is running leaves it for the next one
  ++m_nCount;
  ++m_nVersion;
  return entry.nId;
}

int CSpriteList::IndexOf(uint32_t id) const {
  if (id == ANIM_ID_NONE || id == ANIM_ID_ALL) return -1;
  for (int i = 0; i < m_nCount; ++i)
    if (m_aEntries[i].nId == id) return i;
  return -1;
}

ANIM_RECORD* CSpriteList::Find(uint32_t id) {
  Hold hold(m_lock);
  const int i = IndexOf(id);
  return i < 0 ? nullptr : &m_aEntries[i];
}

ANIM_RECORD* CSpriteList::GetAt(int index) {
  Hold hold(m_lock);
  return index >= 0 && index < m_nCount ? &m_aEntries[index] : nullptr;
}

void CSpriteList::EraseAt(int index) {
  std::memmove(&m_aEntries[index], &m_aEntries[index + 1], size_t(m_nCount - index - 1) * sizeof(ANIM_RECORD));
  std::memmove(&m_aPass[index], &m_aPass[index + 1], size_t(m_nCount - index - 1) * sizeof(uint32_t));
  --m_nCount;
  ++m_nVersion;
}

int CSpriteList::SnapshotIds(uint32_t* ids, bool reversed) const {
  for (int i = 0; i < m_nCount; ++i) ids[i] = m_aEntries[reversed ? m_nCount - 1 - i : i].nId;
  return m_nCount;
}

void CSpriteList::Notify(uint32_t event, ANIM_RECORD* record) {
  if (!record) return;
  record->nLastEvent = event;
  if (record->pSink && (record->dwEventMask & event)) record->pSink->OnAnimEvent(event, record);
}

void CSpriteList::Remove(uint32_t id) {
  Hold hold(m_lock);
  if (id != ANIM_ID_ALL) {
    const int i = IndexOf(id);
    if (i < 0) return;
    ANIM_RECORD copy = m_aEntries[i];
    EraseAt(i);
    Notify(ANIM_EVENT_END, &copy);
    return;
  }
  // Every owner hears of its entry while the entry is still in the list;
  // then the entries that were there leave. An owner's callback may remove
  // entries itself (they hear of it then) or add new ones, which stay.
  uint32_t ids[MAX_ENTRIES];
  const int n = SnapshotIds(ids, false);
  for (int k = 0; k < n; ++k) {
    const int i = IndexOf(ids[k]);
    if (i >= 0) Notify(ANIM_EVENT_END, &m_aEntries[i]);
  }
  for (int k = 0; k < n; ++k) {
    const int i = IndexOf(ids[k]);
    if (i >= 0) EraseAt(i);
  }
}

void CSpriteList::RemoveAllExcept(const uint32_t* kinds, int n) {
  if (!kinds) n = 0;
  Hold hold(m_lock);
  uint32_t ids[MAX_ENTRIES];
  const int count = SnapshotIds(ids, true);
  for (int k = 0; k < count; ++k) {
    const int i = IndexOf(ids[k]);
    if (i < 0) continue;
    bool keep = false;
    for (int j = 0; j < n && !keep; ++j) keep = m_aEntries[i].nKind == kinds[j];
    if (keep) continue;
    ANIM_RECORD copy = m_aEntries[i];
    EraseAt(i);
    Notify(ANIM_EVENT_END, &copy);
  }
}

template <class F>
int CSpriteList::ApplyById(uint32_t id, F apply) {
  uint32_t ids[MAX_ENTRIES];
  int n = 1;
  if (id == ANIM_ID_ALL)
    n = SnapshotIds(ids, false);
  else
    ids[0] = id;
  int done = 0;
  for (int k = 0; k < n; ++k) {
    const int i = IndexOf(ids[k]);
    if (i < 0) continue;
    apply(&m_aEntries[i]);
    ++done;
  }
  return id == ANIM_ID_ALL ? n : done;
}

void CSpriteList::SetPlayWatcher(ISpritePlayWatcher* watcher) { m_pPlayWatcher = watcher; }

void CSpriteList::ClearPlayWatcher(ISpritePlayWatcher* watcher) {
  m_pPlayWatcher.compare_exchange_strong(watcher, nullptr);
}

void CSpriteList::TellPlaying() {
  if (ISpritePlayWatcher* watcher = m_pPlayWatcher.load()) watcher->OnSpritePlaying();
}

bool CSpriteList::IsAnyPlaying() {
  Hold hold(m_lock);
  for (int i = 0; i < m_nCount; ++i)
    if (m_aEntries[i].nState == ANIM_STATE_PLAYING) return true;
  return false;
}

int CSpriteList::Restart(uint32_t id) {
  if (id < m_nFirstId) return 0;
  Hold hold(m_lock);
  const int done = ApplyById(id, [this](ANIM_RECORD* e) {
    e->nFrame = 0;
    e->nElapsed = 0;
    e->nState = ANIM_STATE_PLAYING;
    Notify(ANIM_EVENT_START, e);
  });
  if (done) TellPlaying();
  return done;
}

int CSpriteList::SetState(uint32_t id, uint32_t state) {
  uint32_t event;
  switch (state) {
    case ANIM_STATE_PLAYING: event = ANIM_EVENT_FRAME; break;
    case ANIM_STATE_PAUSED: event = ANIM_EVENT_PAUSE; break;
    case ANIM_STATE_STOPPED: event = ANIM_EVENT_STOP; break;
    default: return 0;
  }
  Hold hold(m_lock);
  const int done = ApplyById(id, [this, state, event](ANIM_RECORD* e) {
    e->nState = state;
    Notify(event, e);
  });
  if (done && state == ANIM_STATE_PLAYING) TellPlaying();
  return done;
}

int CSpriteList::Advance(uint32_t elapsed) {
  Hold hold(m_lock);
  if (m_bAdvancing) return 0;  // an owner's callback cannot start a second pass
  struct Flag {
    bool& b;
    ~Flag() { b = false; }
  } flag{m_bAdvancing};
  m_bAdvancing = true;
  const uint32_t pass = ++m_nPass;
  int changed = 0;
  int i = 0;
  // Entries keep their relative order (adds insert, removals close gaps), and
  // each one is stamped with the pass when it is visited or added: after a
  // callback that changed the list the walk goes on from the entry's new
  // place, or starts over when it is gone, and never takes an entry twice.
  while (i < m_nCount) {
    if (m_aPass[i] == pass) {
      ++i;
      continue;
    }
    m_aPass[i] = pass;
    ANIM_RECORD* e = &m_aEntries[i];
    if (e->nState != ANIM_STATE_PLAYING) {
      ++i;
      continue;
    }
    const uint32_t interval = e->nInterval ? e->nInterval : 1;
    const uint64_t acc = uint64_t(e->nElapsed) + elapsed;
    if (acc < interval) {
      e->nElapsed = uint32_t(acc);
      ++i;
      continue;
    }
    ++changed;
    e->nElapsed = uint32_t(acc % interval);
    uint64_t frame = uint64_t(e->nFrame) + acc / interval;
    if (frame > e->nFrameCount) frame = e->nFrameCount;
    e->nFrame = uint32_t(frame);

    const uint32_t id = e->nId;
    uint32_t version = m_nVersion;
    Notify(ANIM_EVENT_FRAME, e);
    if (m_nVersion != version) {
      i = IndexOf(id);
      if (i < 0) {  // the owner removed it
        i = 0;
        continue;
      }
      e = &m_aEntries[i];
    }
    if (e->nFrame == e->nFrameCount) {
      if (e->nMode == ANIM_MODE_LOOP) {
        e->nFrame = 0;
        version = m_nVersion;
        Notify(ANIM_EVENT_LOOP, e);
      } else if (e->nMode == ANIM_MODE_HOLD) {
        e->nState = ANIM_STATE_STOPPED;
        version = m_nVersion;
        Notify(ANIM_EVENT_STOP, e);
      } else {
        ANIM_RECORD copy = *e;
        EraseAt(i);
        version = m_nVersion;
        Notify(ANIM_EVENT_END, &copy);
        // the next entry now sits at i
        if (m_nVersion != version) i = 0;
        continue;
      }
      if (m_nVersion != version) {
        i = IndexOf(id);
        i = i < 0 ? 0 : i + 1;
        continue;
      }
    }
    ++i;
  }
  return changed;
}
