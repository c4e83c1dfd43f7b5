// The sprite list: adding, advancing by measured time, the three end modes,
// removals and restarts, ids, and owners that change the list from inside
// their callbacks.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "client/SpriteList.h"

namespace {

// Drives a CSpriteList through adds, restarts, timed advances and removals, and compares the
// events that owners receive with exact expected sequences. Request builds a record, AddStarted
// puts it in the list and sets it playing, and a CRecordingSink stored in the record logs each
// event with the id and frame it had on delivery. Starting an entry raises an event of its own, so
// tests clear the log after the setup when they compare whole sequences. The sink's action runs
// inside the callback, which is how the later tests change the list in the middle of a pass. Tests
// share no list or sink, so their order does not matter.
struct Event {
  uint32_t event;
  uint32_t id;
  uint32_t frame;
  bool operator==(const Event& o) const { return event == o.event && id == o.id && frame == o.frame; }
};

// Records every event; an optional action runs inside the callback.
class CRecordingSink : public IAnimationSink {
 public:
  // The event is copied into the log before the action runs. An action may remove the entry or
  // raise further events on the same sink, so logging first keeps the delivery order and reads the
  // record before anything can change it.
  int OnAnimEvent(uint32_t event, ANIM_RECORD* record) override {
    events.push_back({event, record->nId, record->nFrame});
    if (action) action(event, record);
    return 0;
  }
  int DrawAnim(HDC, ANIM_RECORD*) override { return 0; }
  // The comparison binds tighter than the +=, so each match adds 1 and each other event adds 0.
  int Count(uint32_t event, uint32_t id) const {
    int n = 0;
    for (const Event& e : events) n += e.event == event && e.id == id;
    return n;
  }
  std::vector<Event> events;
  // Empty unless a test sets it. Calling an empty std::function throws, hence the check in
  // OnAnimEvent.
  std::function<void(uint32_t, ANIM_RECORD*)> action;
};

// 63 is 0x3F, the lowest six bits, so by default an owner hears of every event these tests look
// for.
const uint32_t ALL_EVENTS = 63;

// The sink is kept as a plain pointer and may be null, which gives an entry without an owner. A
// test that passes its own mask narrows what reaches the sink.
ANIM_RECORD Request(int layer, uint32_t interval, uint32_t frames, uint32_t mode, IAnimationSink* sink,
                    uint32_t mask = ALL_EVENTS, uint32_t kind = 1) {
  // Zeroing first leaves the fields not set below, such as nX, nId, nFrame and nState, at 0
  // instead of at stack contents.
  ANIM_RECORD r = {};
  r.nLayer = layer;
  r.nInterval = interval;
  r.nFrameCount = frames;
  r.nMode = mode;
  r.nKind = kind;
  r.dwEventMask = mask;
  r.pSink = sink;
  return r;
}

// Add answers 0 when the list is full, and Restart(0) restarts nothing, so the expected 1 also
// catches a refused add. The restart raises a START event if the mask lets it through.
uint32_t AddStarted(CSpriteList& list, const ANIM_RECORD& r) {
  const uint32_t id = list.Add(&r);
  EXPECT_EQ(1, list.Restart(id));
  return id;
}

// Reads the ids by index, so the result is the list's own order, with the highest layer first.
std::vector<uint32_t> Ids(CSpriteList& list) {
  std::vector<uint32_t> ids;
  for (int i = 0; i < list.GetCount(); ++i) ids.push_back(list.GetAt(i)->nId);
  return ids;
}

TEST(SpriteList, AddCopiesTheRequestIdleAndSortsByLayerStably) {
  CSpriteList list;
  // The interval of 0 is deliberate: the copy must hold 1, while the other request values such as
  // nX arrive unchanged.
  ANIM_RECORD r = Request(10, 0, 5, ANIM_MODE_ONCE, nullptr);
  r.nX = 7;
  r.nId = 99;  // run words are the list's
  r.nFrame = 3;
  r.nState = ANIM_STATE_PLAYING;
  const uint32_t a = list.Add(&r);
  // Ids begin at 2. Add uses 0 to say that it refused, and Restart turns down 1 as well as 0.
  EXPECT_EQ(2u, a);
  const ANIM_RECORD* e = list.Find(a);
  // ASSERT leaves the test here if nothing was found, because the next lines dereference the
  // pointer.
  ASSERT_NE(nullptr, e);
  EXPECT_EQ(7, e->nX);
  EXPECT_EQ(1u, e->nInterval) << "an interval of 0 counts as 1";
  EXPECT_EQ(a, e->nId);
  EXPECT_EQ(0u, e->nFrame);
  EXPECT_EQ(ANIM_STATE_IDLE, e->nState);

  ANIM_RECORD low = Request(5, 10, 5, ANIM_MODE_ONCE, nullptr), high = Request(100, 10, 5, ANIM_MODE_ONCE, nullptr);
  // Declarators are initialised from left to right, so the ids rise from b to f. With a added
  // first at layer 10, the layers are a 10, b 5, c 100, d 10 and f 100, which sort to c, f, a, d,
  // b.
  const uint32_t b = list.Add(&low), c = list.Add(&high), d = list.Add(&r), f = list.Add(&high);
  // highest first; equal layers in the order they were added
  EXPECT_EQ((std::vector<uint32_t>{c, f, a, d, b}), Ids(list));
}

TEST(SpriteList, TheEntryPastTheLastIsRefusedAndChangesNothing) {
  CSpriteList list;
  for (int i = 0; i < CSpriteList::MAX_ENTRIES; ++i) {
    // Layers run through 0 to 6 again and again, so records are inserted in the middle of the list
    // and not just at one end.
    ANIM_RECORD r = Request(i % 7, 10, 5, ANIM_MODE_ONCE, nullptr);
    ASSERT_NE(0u, list.Add(&r));
  }
  const std::vector<uint32_t> before = Ids(list);
  // Layer 1000 would go to the very front. An add that moved entries before it checked for room
  // would show up in the order compared below.
  ANIM_RECORD r = Request(1000, 10, 5, ANIM_MODE_ONCE, nullptr);
  EXPECT_EQ(0u, list.Add(&r));
  EXPECT_EQ(CSpriteList::MAX_ENTRIES, list.GetCount());
  EXPECT_EQ(before, Ids(list));
}

TEST(SpriteList, AdvanceCountsWholeIntervalsAndKeepsTheRest) {
  CSpriteList list;
  CRecordingSink sink;
  const uint32_t id = AddStarted(list, Request(1, 100, 10, ANIM_MODE_ONCE, &sink));
  sink.events.clear();
  // 350 holds three whole intervals of 100 and leaves 50 in nElapsed. The owner gets one FRAME
  // event carrying frame 3, not one event for each frame passed. The return value counts the
  // entries that moved.
  EXPECT_EQ(1, list.Advance(350));
  const ANIM_RECORD* e = list.Find(id);
  EXPECT_EQ(3u, e->nFrame);
  EXPECT_EQ(50u, e->nElapsed);
  EXPECT_EQ((std::vector<Event>{{ANIM_EVENT_FRAME, id, 3}}), sink.events);
  EXPECT_EQ(ANIM_EVENT_FRAME, e->nLastEvent);
  // below one interval: neither counted nor told
  EXPECT_EQ(0, list.Advance(49));
  // 50 left over plus 49 is 99, one short of an interval. The next call adds 1, reaches 100, moves
  // one frame and leaves nothing over.
  EXPECT_EQ(99u, e->nElapsed);
  EXPECT_EQ(1u, sink.events.size());
  EXPECT_EQ(1, list.Advance(1));
  EXPECT_EQ(4u, e->nFrame);
  EXPECT_EQ(0u, e->nElapsed);
}

TEST(SpriteList, TheLastFrameEndsHoldsOrLoopsByMode) {
  // One row for each mode and frame count. In rows where the entry does not stay, frameAfter and
  // stateAfter are fillers, since there is no record left to compare them with.
  struct Case {
    uint32_t mode;
    uint32_t frames;
    std::vector<uint32_t> events;  // after the start
    bool stays;
    uint32_t frameAfter;
    uint32_t stateAfter;
  } cases[] = {
      {ANIM_MODE_ONCE, 10, {ANIM_EVENT_FRAME, ANIM_EVENT_END}, false, 0, 0},
      {7, 10, {ANIM_EVENT_FRAME, ANIM_EVENT_END}, false, 0, 0},  // any other mode is once
      {ANIM_MODE_HOLD, 10, {ANIM_EVENT_FRAME, ANIM_EVENT_STOP}, true, 10, ANIM_STATE_STOPPED},
      {ANIM_MODE_LOOP, 10, {ANIM_EVENT_FRAME, ANIM_EVENT_LOOP}, true, 0, ANIM_STATE_PLAYING},
      {ANIM_MODE_ONCE, 0, {ANIM_EVENT_FRAME, ANIM_EVENT_END}, false, 0, 0},  // no frames: ends at once
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " frames " << c.frames);
    CSpriteList list;
    CRecordingSink sink, next;
    // The entry under test lies on layer 2 and the other on layer 1, so it is handled first. If it
    // ends and leaves the list, the pass must still reach the one behind it.
    const uint32_t id = AddStarted(list, Request(2, 10, c.frames, c.mode, &sink));
    const uint32_t other = AddStarted(list, Request(1, 10, 1000, ANIM_MODE_ONCE, &next));
    sink.events.clear();
    next.events.clear();
    // 1000 at interval 10 is 100 steps. The 10-frame entry is held at frame 10 for its FRAME
    // event, and a loop then goes back to 0 with a single LOOP event rather than ten. The return
    // value 2 includes an entry that ended during the pass.
    EXPECT_EQ(2, list.Advance(1000));  // far more than ten intervals
    std::vector<uint32_t> got;
    for (const Event& e : sink.events) got.push_back(e.event);
    EXPECT_EQ(c.events, got);
    // EXPECT does not stop the test, so an empty log has to be ruled out before its first element
    // is read.
    if (!sink.events.empty()) {
      EXPECT_EQ(c.frames, sink.events[0].frame);
    }
    const ANIM_RECORD* e = list.Find(id);
    // Compares presence with the row and stops on a mismatch, so the later checks only run on a
    // consistent result.
    ASSERT_EQ(c.stays, e != nullptr);
    if (e) {
      EXPECT_EQ(c.frameAfter, e->nFrame);
      EXPECT_EQ(c.stateAfter, e->nState);
    }
    // the entry behind it moved in the same pass
    EXPECT_EQ((std::vector<Event>{{ANIM_EVENT_FRAME, other, 100}}), next.events);
    // a held entry is still drawn; an ended one is not
    int shown = 0;
    // The comparison counts only the entry under test; the one on layer 1 is shown too and would
    // otherwise raise the number.
    list.ForEachShown([&](ANIM_RECORD* r) { shown += r->nId == id; });
    EXPECT_EQ(c.stays ? 1 : 0, shown);
  }
}

TEST(SpriteList, IdleAndStoppedEntriesAreNotAdvancedIdleOnesNotDrawn) {
  CSpriteList list;
  CRecordingSink sink;
  // One request serves for three entries because Add copies it. They share a layer, so the drawing
  // order below is the order of adding.
  ANIM_RECORD r = Request(1, 10, 5, ANIM_MODE_ONCE, &sink);
  const uint32_t idle = list.Add(&r);
  const uint32_t paused = AddStarted(list, r);
  const uint32_t stopped = AddStarted(list, r);
  EXPECT_EQ(1, list.SetState(paused, ANIM_STATE_PAUSED));
  EXPECT_EQ(1, list.Stop(stopped));
  // None of the three is playing, so nothing moves however much time has passed, and 0 comes back.
  EXPECT_EQ(0, list.Advance(1000));
  EXPECT_EQ(0u, list.Find(idle)->nFrame);
  std::vector<uint32_t> drawn;
  list.ForEachShown([&](ANIM_RECORD* e) { drawn.push_back(e->nId); });
  EXPECT_EQ((std::vector<uint32_t>{paused, stopped}), drawn);
}

TEST(SpriteList, StatesRaiseTheirEventsAfterStoringTheState) {
  CSpriteList list;
  CRecordingSink sink;
  std::vector<uint32_t> statesSeen;
  // Reads the state from the record inside the callback. If the list raised the event before
  // storing the state, the old state would be recorded here.
  sink.action = [&](uint32_t, ANIM_RECORD* r) { statesSeen.push_back(r->nState); };
  const uint32_t id = AddStarted(list, Request(1, 10, 5, ANIM_MODE_ONCE, &sink));
  sink.events.clear();
  // The START event from AddStarted went through the action as well, so both logs are emptied.
  statesSeen.clear();
  EXPECT_EQ(1, list.SetState(id, ANIM_STATE_PAUSED));
  EXPECT_EQ(1, list.SetState(id, ANIM_STATE_STOPPED));
  EXPECT_EQ(1, list.SetState(id, ANIM_STATE_PLAYING));
  // IDLE cannot be set from outside, 4 is not an accepted state, and the third id is unknown. All
  // three calls return 0 and raise nothing, which the three-event list below confirms.
  EXPECT_EQ(0, list.SetState(id, ANIM_STATE_IDLE));
  EXPECT_EQ(0, list.SetState(id, 4));
  EXPECT_EQ(0, list.SetState(id + 1, ANIM_STATE_PAUSED));
  // Setting an entry to PLAYING raises FRAME with the frame it stands on, here 0. START comes from
  // Restart.
  EXPECT_EQ((std::vector<Event>{{ANIM_EVENT_PAUSE, id, 0}, {ANIM_EVENT_STOP, id, 0}, {ANIM_EVENT_FRAME, id, 0}}),
            sink.events);
  EXPECT_EQ((std::vector<uint32_t>{ANIM_STATE_PAUSED, ANIM_STATE_STOPPED, ANIM_STATE_PLAYING}), statesSeen);
  AddStarted(list, Request(1, 10, 5, ANIM_MODE_ONCE, &sink));
  // With ANIM_ID_ALL the return value is the number of entries changed: the first one, playing
  // again since the calls above, and the one just added.
  EXPECT_EQ(2, list.SetState(ANIM_ID_ALL, ANIM_STATE_PAUSED));
}

TEST(SpriteList, EventsReachOnlyOwnersThatAskedForThem) {
  CSpriteList list;
  CRecordingSink sink;
  // The mask holds END alone, so the START from the restart is not delivered either and the log
  // needs no clearing.
  const uint32_t id = AddStarted(list, Request(1, 10, 2, ANIM_MODE_ONCE, &sink, ANIM_EVENT_END));
  AddStarted(list, Request(1, 10, 2, ANIM_MODE_ONCE, nullptr));  // no owner: advanced, silent
  EXPECT_EQ(2, list.Advance(10));
  EXPECT_EQ(ANIM_EVENT_FRAME, list.Find(id)->nLastEvent) << "the event is stored even when not delivered";
  EXPECT_TRUE(sink.events.empty());
  // The first pass went to frame 1 of 2, and this one reaches frame 2 and ends both entries. The
  // entry without an owner leaves just the same.
  EXPECT_EQ(2, list.Advance(10));
  EXPECT_EQ((std::vector<Event>{{ANIM_EVENT_END, id, 2}}), sink.events);
  EXPECT_EQ(0, list.GetCount());
}

TEST(SpriteList, RemovingTellsTheOwnersOnCopiesAndInListOrder) {
  CSpriteList list;
  CRecordingSink sink;
  // By layer the list reads b (3), c (2), d (2), a (1), which differs from the order of adding.
  // Expecting b before d below therefore tests list order.
  const uint32_t a = AddStarted(list, Request(1, 10, 5, ANIM_MODE_ONCE, &sink, ANIM_EVENT_END));
  const uint32_t b = AddStarted(list, Request(3, 10, 5, ANIM_MODE_ONCE, &sink, ANIM_EVENT_END));
  // A mask of 0 makes this entry leave silently, so c is absent from the expected events although
  // it is removed with the others.
  const uint32_t c = AddStarted(list, Request(2, 10, 5, ANIM_MODE_ONCE, &sink, 0));
  const uint32_t d = AddStarted(list, Request(2, 10, 5, ANIM_MODE_ONCE, &sink, ANIM_EVENT_END));
  int countSeen = -1;
  // Each callback overwrites countSeen, so after a removal it holds what the last owner told has
  // seen.
  sink.action = [&](uint32_t, ANIM_RECORD*) { countSeen = list.GetCount(); };
  list.Remove(a + 100);  // unknown: nothing
  EXPECT_EQ(4, list.GetCount());
  list.Remove(a);
  EXPECT_EQ((std::vector<Event>{{ANIM_EVENT_END, a, 0}}), sink.events);
  EXPECT_EQ(3, countSeen) << "a single removal tells the owner after the entry left";
  sink.events.clear();
  list.Remove(ANIM_ID_ALL);
  EXPECT_EQ((std::vector<Event>{{ANIM_EVENT_END, b, 0}, {ANIM_EVENT_END, d, 0}}), sink.events);
  // The 3 comes from d's callback, the last one. b had been told by then and still counted, so
  // entries do not leave one by one as their owners are told.
  EXPECT_EQ(3, countSeen) << "removing all tells each owner while its entry is in the list";
  EXPECT_EQ(0, list.GetCount());
  (void)c;
}

TEST(SpriteList, RemoveAllExceptKeepsTheListedKindsAndGoesLastToFirst) {
  CSpriteList list;
  CRecordingSink sink;
  std::vector<uint32_t> ids;
  const uint32_t kinds[] = {12, 51, 52, 51, 24};
  // Layers 5 down to 1 make list order equal to adding order. Mask 8 lets END through but not
  // START, which is why the log can be compared below without being cleared first.
  for (int i = 0; i < 5; ++i) ids.push_back(AddStarted(list, Request(5 - i, 10, 5, ANIM_MODE_ONCE, &sink, 8, kinds[i])));
  const uint32_t keep[] = {51, 52};
  list.RemoveAllExcept(keep, 2);
  // Kinds 12 and 24 are not in the keep list, so the first and last entries go. The last is told
  // first, the reverse of Remove with ANIM_ID_ALL.
  EXPECT_EQ((std::vector<Event>{{ANIM_EVENT_END, ids[4], 0}, {ANIM_EVENT_END, ids[0], 0}}), sink.events);
  EXPECT_EQ((std::vector<uint32_t>{ids[1], ids[2], ids[3]}), Ids(list));
  // A null array means that nothing is kept, whatever the count says; the 3 must not cause a read
  // through the pointer.
  list.RemoveAllExcept(nullptr, 3);  // no kinds kept
  EXPECT_EQ(0, list.GetCount());
}

TEST(SpriteList, RestartRefusesNoIdAndTheReservedOne) {
  CSpriteList list;
  CRecordingSink sink;
  ANIM_RECORD r = Request(1, 10, 5, ANIM_MODE_ONCE, &sink);
  const uint32_t a = list.Add(&r), b = list.Add(&r);
  EXPECT_EQ(0, list.Restart(0));
  EXPECT_EQ(0, list.Restart(1));
  EXPECT_EQ(0, list.Restart(b + 1));
  EXPECT_TRUE(sink.events.empty());
  EXPECT_EQ(1, list.Restart(a));
  // Only a is playing. 25 is two intervals of 10 with 5 left over, so both nFrame and nElapsed are
  // non-zero before the next restart has to clear them.
  list.Advance(25);
  EXPECT_EQ(2u, list.Find(a)->nFrame);
  // Restarting all covers the entry in play and the idle one alike, so the result is 2.
  EXPECT_EQ(2, list.Restart(ANIM_ID_ALL));
  EXPECT_EQ(0u, list.Find(a)->nFrame);
  EXPECT_EQ(0u, list.Find(a)->nElapsed);
  EXPECT_EQ(ANIM_STATE_PLAYING, list.Find(b)->nState);
  // a was started twice and b once. The refused calls at the top add nothing.
  EXPECT_EQ(3, sink.Count(ANIM_EVENT_START, a) + sink.Count(ANIM_EVENT_START, b));
}

TEST(SpriteList, IdsWrapToTwoAndSkipIdsStillInUse) {
  CSpriteList list;
  ANIM_RECORD r = Request(1, 10, 5, ANIM_MODE_ONCE, nullptr);
  EXPECT_EQ(2u, list.Add(&r));
  EXPECT_EQ(3u, list.Add(&r));
  // The counter holds the last id given out, so the next id is one higher, 0xFFFFFFFE.
  list.SetIdCounter(0xFFFFFFFDu);
  EXPECT_EQ(0xFFFFFFFEu, list.Add(&r));
  // 2 and 3 are still in the list
  EXPECT_EQ(4u, list.Add(&r));
  // Emptying the list frees 2 and 3. The same wrap then gives 2, where before it had to go on to
  // 4.
  list.Remove(ANIM_ID_ALL);
  list.SetIdCounter(0xFFFFFFFDu);
  EXPECT_EQ(0xFFFFFFFEu, list.Add(&r));
  EXPECT_EQ(2u, list.Add(&r));
  // Lookups that match nothing return null: id 0, the id that stands for all entries, and an index
  // just outside either end of the list.
  EXPECT_EQ(nullptr, list.Find(0));
  EXPECT_EQ(nullptr, list.Find(ANIM_ID_ALL));
  EXPECT_EQ(nullptr, list.GetAt(-1));
  EXPECT_EQ(nullptr, list.GetAt(list.GetCount()));
}

// Owners that change the list during Advance: whatever they do, every other
// entry that was playing when the pass began moves exactly once, none ends
// unless its own time came, and entries added during the pass wait.
TEST(SpriteList, CallbacksThatChangeTheListDoNotDisturbOtherEntries) {
  // The values index names and also bound the loop below, so a new action needs a name at the same
  // position, and the loop's upper limit must stay the last value.
  enum Action { ADD_ABOVE, ADD_BELOW, ADD_AND_START, REMOVE_SELF, REMOVE_PREVIOUS, REMOVE_NEXT, REMOVE_ALL_OTHERS,
                RESTART_PREVIOUS, STOP_SELF, REMOVE_SELF_AND_PREVIOUS };
  const char* names[] = {"add above", "add below", "add and start", "remove self", "remove previous",
                         "remove next", "remove all others", "restart previous", "stop self",
                         "remove self and previous"};
  for (int action = ADD_ABOVE; action <= REMOVE_SELF_AND_PREVIOUS; ++action) {
    for (bool atEnd : {false, true}) {  // the acting entry reaches its last frame in this pass
      SCOPED_TRACE(testing::Message() << names[action] << (atEnd ? ", at its end" : ""));
      CSpriteList list;
      CRecordingSink others, actor;
      std::vector<uint32_t> ids;
      // All five share layer 10, so they are visited in adding order: ids[0] and ids[1] before the
      // actor, ids[3] and ids[4] after it. With interval 10, Advance(10) is exactly one frame for
      // each.
      for (int i = 0; i < 5; ++i) ids.push_back(AddStarted(list, Request(10, 10, 100, ANIM_MODE_ONCE, &others)));
      // the middle entry acts on its FRAME event
      list.Find(ids[2])->pSink = &actor;
      // With a frame count of 1, the single step of this pass is also the actor's last, so its
      // callback runs just before the list would end it.
      if (atEnd) list.Find(ids[2])->nFrameCount = 1;
      std::vector<uint32_t> added;
      std::vector<uint32_t> removedByActor;
      bool done = false;
      actor.action = [&](uint32_t event, ANIM_RECORD* self) {
        // Acts on the first FRAME event only. The second pass below must find an actor that leaves
        // the list alone.
        if (event != ANIM_EVENT_FRAME || done) return;
        done = true;
        ANIM_RECORD high = Request(50, 10, 100, ANIM_MODE_ONCE, &others);
        ANIM_RECORD low = Request(1, 10, 100, ANIM_MODE_ONCE, &others);
        // Copied before any removal, so that no case has to read the record once its entry may be
        // gone.
        const uint32_t selfId = self->nId;
        switch (action) {
          case ADD_ABOVE: added.push_back(list.Add(&high)); break;
          case ADD_BELOW: added.push_back(list.Add(&low)); break;
          // Starts the new entries too, one below and one above the actor. Although they are
          // playing, neither may move before the next pass.
          case ADD_AND_START: added.push_back(AddStarted(list, low)); added.push_back(AddStarted(list, high)); break;
          case REMOVE_SELF: list.Remove(selfId); break;
          case REMOVE_PREVIOUS: list.Remove(ids[1]); removedByActor.push_back(ids[1]); break;
          case REMOVE_NEXT: list.Remove(ids[3]); removedByActor.push_back(ids[3]); break;
          case REMOVE_ALL_OTHERS:
            for (uint32_t id : ids)
              if (id != selfId) {
                list.Remove(id);
                removedByActor.push_back(id);
              }
            break;
          // Here the entry restarted is ids[0], two places above the actor. It has already moved
          // to frame 1 in this pass, so the restart puts it back to 0 and it must not move again.
          case RESTART_PREVIOUS: list.Restart(ids[0]); break;
          case STOP_SELF: list.Stop(selfId); break;
          case REMOVE_SELF_AND_PREVIOUS:
            list.Remove(ids[1]);
            removedByActor.push_back(ids[1]);
            list.Remove(selfId);
            break;
        }
      };
      others.events.clear();
      list.Advance(10);
      for (uint32_t id : ids) {
        if (id == ids[2]) continue;
        const bool removed = std::find(removedByActor.begin(), removedByActor.end(), id) != removedByActor.end();
        const bool wentFirst = id == ids[0] || id == ids[1];  // advanced before the actor
        SCOPED_TRACE(testing::Message() << "entry " << id);
        // An entry removed before its turn gets no FRAME, while one that had its turn keeps the
        // event it got. Removing ids[3] gives it 0 FRAME events and 1 END; removing ids[1] gives
        // it 1 of each.
        EXPECT_EQ(removed && !wentFirst ? 0 : 1, others.Count(ANIM_EVENT_FRAME, id));
        EXPECT_EQ(removed ? 1 : 0, others.Count(ANIM_EVENT_END, id));
        const bool restarted = action == RESTART_PREVIOUS && id == ids[0];
        if (!removed) {
          EXPECT_EQ(restarted ? 0u : 1u, list.Find(id)->nFrame);
        }
      }
      EXPECT_EQ(1, actor.Count(ANIM_EVENT_FRAME, ids[2]));
      const bool selfRemoved = action == REMOVE_SELF || action == REMOVE_SELF_AND_PREVIOUS;
      // Exactly one END even when both causes meet: an actor that removes itself on its last frame
      // must not be ended a second time by the pass. Stopping itself there does not prevent the
      // END.
      EXPECT_EQ(atEnd || selfRemoved ? 1 : 0, actor.Count(ANIM_EVENT_END, ids[2]));
      for (uint32_t id : added) {
        ASSERT_NE(nullptr, list.Find(id));
        EXPECT_EQ(0u, list.Find(id)->nFrame) << "added during the pass: waits for the next";
        EXPECT_EQ(0, others.Count(ANIM_EVENT_FRAME, id));
      }
      // the next pass takes everything that is left, once
      others.events.clear();
      list.Advance(10);
      for (int i = 0; i < list.GetCount(); ++i) {
        const ANIM_RECORD* e = list.GetAt(i);
        // Skips the actor, which reports to its own sink, and entries that were added but never
        // started, since those do not move.
        if (e->pSink == &others && e->nState == ANIM_STATE_PLAYING) {
          EXPECT_EQ(1, others.Count(ANIM_EVENT_FRAME, e->nId)) << "entry " << e->nId;
        }
      }
    }
  }
}

TEST(SpriteList, OwnersMayAddFromTheirEndEvent) {
  CSpriteList list;
  CRecordingSink sink, next;
  // Ends on its first step, and its END callback adds an entry at layer 9, above both. The
  // insertion shifts the entry still waiting for its turn, which must move once all the same.
  const uint32_t ending = AddStarted(list, Request(5, 10, 1, ANIM_MODE_ONCE, &sink));
  const uint32_t after = AddStarted(list, Request(4, 10, 100, ANIM_MODE_ONCE, &next));
  uint32_t chained = 0;
  sink.action = [&](uint32_t event, ANIM_RECORD*) {
    if (event == ANIM_EVENT_END) chained = AddStarted(list, Request(9, 10, 100, ANIM_MODE_ONCE, &next));
  };
  EXPECT_EQ(2, list.Advance(10));
  EXPECT_EQ(nullptr, list.Find(ending));
  EXPECT_EQ(1, next.Count(ANIM_EVENT_FRAME, after));
  // The chained entry is playing and sits at the front, yet it gets no FRAME from the pass in
  // which it was added.
  EXPECT_EQ(0, next.Count(ANIM_EVENT_FRAME, chained));
  EXPECT_EQ((std::vector<uint32_t>{chained, after}), Ids(list));
}

TEST(SpriteList, RemovingAllKeepsWhatOwnersAddAndTellsWhatTheyRemove) {
  CSpriteList list;
  CRecordingSink sink;
  const uint32_t a = AddStarted(list, Request(3, 10, 5, ANIM_MODE_ONCE, &sink, ANIM_EVENT_END));
  const uint32_t b = AddStarted(list, Request(2, 10, 5, ANIM_MODE_ONCE, &sink, ANIM_EVENT_END));
  const uint32_t c = AddStarted(list, Request(1, 10, 5, ANIM_MODE_ONCE, &sink, ANIM_EVENT_END));
  uint32_t added = 0;
  sink.action = [&](uint32_t, ANIM_RECORD* r) {
    // The nested Remove(c) runs this same action again with c's record. Testing for a keeps that
    // inner call from removing or adding anything more.
    if (r->nId == a) {
      list.Remove(c);  // c hears of it now, and only once
      ANIM_RECORD n = Request(0, 10, 5, ANIM_MODE_ONCE, nullptr);
      added = list.Add(&n);
    }
  };
  list.Remove(ANIM_ID_ALL);
  EXPECT_EQ(1, sink.Count(ANIM_EVENT_END, a));
  EXPECT_EQ(1, sink.Count(ANIM_EVENT_END, b));
  EXPECT_EQ(1, sink.Count(ANIM_EVENT_END, c));
  // Only entries present when the removal began are taken, so the one added by a's owner remains.
  EXPECT_EQ((std::vector<uint32_t>{added}), Ids(list));
}

TEST(SpriteList, HugeElapsedTimesNeitherOverflowNorHang) {
  CSpriteList list;
  CRecordingSink sink;
  // Interval 1 with an elapsed time of 0xFFFFFFFF makes 4294967295 steps, 15 more than the frame
  // count. Walking them singly would take billions of turns, and a 32-bit sum could wrap. HOLD
  // keeps the entry in the list so that its frame can be read.
  ANIM_RECORD r = Request(1, 1, 0xFFFFFFF0u, ANIM_MODE_HOLD, &sink);
  const uint32_t id = AddStarted(list, r);
  // Add turns 0 into 1, but a later write bypasses that. Advance must therefore treat 0 as 1
  // itself, or it would divide by zero or never finish.
  list.Find(id)->nInterval = 0;  // an owner wrote 0 through the pointer
  EXPECT_EQ(1, list.Advance(0xFFFFFFFFu));
  EXPECT_EQ(0xFFFFFFF0u, list.Find(id)->nFrame);
  EXPECT_EQ(ANIM_STATE_STOPPED, list.Find(id)->nState);
}

// Counts what the list tells the render thread's watcher.
class CCountingWatcher : public ISpritePlayWatcher {
 public:
  void OnSpritePlaying() override { ++told; }
  int told = 0;
};

TEST(SpriteList, TheWatcherHearsOfEveryEntryThatStartsPlayingAndOfNothingElse) {
  // act receives the ids of one idle and one playing entry and performs a single case; told and
  // playingAfter describe the outcome.
  struct Case {
    const char* what;
    std::function<void(CSpriteList&, uint32_t idle, uint32_t playing)> act;
    bool told;
    bool playingAfter;
  } cases[] = {
      {"an entry restarted", [](CSpriteList& l, uint32_t i, uint32_t) { l.Restart(i); }, true, true},
      {"every entry restarted", [](CSpriteList& l, uint32_t, uint32_t) { l.Restart(ANIM_ID_ALL); }, true, true},
      {"a paused entry set playing", [](CSpriteList& l, uint32_t i, uint32_t) {
         // Only the second of these two calls makes the entry play, so the watcher is expected to
         // be told once for the pair.
         l.SetState(i, ANIM_STATE_PAUSED);
         l.SetState(i, ANIM_STATE_PLAYING);
       }, true, true},
      {"an entry added, not started", [](CSpriteList& l, uint32_t, uint32_t) {
         ANIM_RECORD r = Request(0, 10, 5, ANIM_MODE_ONCE, nullptr);
         l.Add(&r);
       }, false, false},
      {"an unknown id restarted", [](CSpriteList& l, uint32_t, uint32_t) { l.Restart(9999); }, false, false},
      {"the playing entry stopped", [](CSpriteList& l, uint32_t, uint32_t p) { l.Stop(p); }, false, false},
      {"the playing entry paused", [](CSpriteList& l, uint32_t, uint32_t p) { l.SetState(p, ANIM_STATE_PAUSED); },
       false, false},
      {"the playing entry removed", [](CSpriteList& l, uint32_t, uint32_t p) { l.Remove(p); }, false, false},
      {"the playing entry ran out", [](CSpriteList& l, uint32_t, uint32_t) { l.Advance(1000); }, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CSpriteList list;
    ANIM_RECORD r = Request(0, 10, 5, ANIM_MODE_ONCE, nullptr);
    const uint32_t idle = list.Add(&r);
    const uint32_t playing = AddStarted(list, r);
    // Stopping and setting playing again leaves the entry in play by way of SetState instead of
    // Restart.
    list.Stop(playing);
    list.SetState(playing, ANIM_STATE_PLAYING);
    EXPECT_TRUE(list.IsAnyPlaying());
    CCountingWatcher watcher;
    // Set after the preparation, so that the starts above are not counted.
    list.SetPlayWatcher(&watcher);
    c.act(list, idle, playing);
    // Afterwards only the idle entry can still be playing, and IsAnyPlaying speaks for the case
    // alone. Where the case removed the entry or let it run out, this call finds nothing.
    list.Stop(playing);  // what plays now is what the case started
    // One call is expected even where ANIM_ID_ALL restarts two entries: the watcher is told per
    // operation, not per entry.
    EXPECT_EQ(c.told ? 1 : 0, watcher.told);
    EXPECT_EQ(c.playingAfter, list.IsAnyPlaying());
  }
}

TEST(SpriteList, AWatcherIsForgottenOnlyByItself) {
  CSpriteList list;
  CCountingWatcher first, second;
  list.SetPlayWatcher(&first);
  // Passing the watcher to be cleared lets one that has been replaced say goodbye without cutting
  // off its successor.
  list.ClearPlayWatcher(&second);  // not the one set: stays
  ANIM_RECORD r = Request(0, 10, 5, ANIM_MODE_ONCE, nullptr);
  const uint32_t id = AddStarted(list, r);
  EXPECT_EQ(1, first.told);
  list.ClearPlayWatcher(&first);
  list.Restart(id);
  EXPECT_EQ(1, first.told);
  EXPECT_EQ(0, second.told);
}

}  // namespace
