// Tile sprites: every move's position and set at every frame, final
// placement, zero-length moves, the end events' posts, face cells, hits.
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "client/RenderLevels.h"
#include "client/tests/SeatTestSupport.h"
#include "mahjong/MahJongJudge.h"

using namespace seattest;

namespace {

// The field order matters: the expected paths below are brace lists read as frame, x, y, image
// set.
struct Step {
  uint32_t frame;
  int x, y, set;
};

// A tile that notes where it is after every frame of its path.
class CTracedTile : public CMahJongClientTile {
 public:
  using CMahJongClientTile::CMahJongClientTile;
  // The base handler runs first, so a trace entry holds the position and set after that frame was
  // applied. END is only counted, which keeps the trace length equal to the number of frames
  // delivered.
  int OnAnimEvent(uint32_t event, ANIM_RECORD* record) override {
    int r = CMahJongClientTile::OnAnimEvent(event, record);
    if (event == ANIM_EVENT_FRAME) m_trace.push_back({record->nFrame, m_nX, m_nY, m_nImageSet});
    if (event == ANIM_EVENT_END) ++m_nEnds;
    return r;
  }
  std::vector<Step> m_trace;
  int m_nEnds = 0;
};

// The frame is declared before the tile, so it is built first and destroyed last; the tile holds a
// pointer to it and animates through its list.
class TileTest : public ::testing::Test {
 protected:
  CSeatTestFrame frame;
  CTracedTile tile{nullptr, &frame};

  void Start(int x, int y, int set) {
    tile.SetImageSet(set);
    tile.SetPos(x, y);
  }
  // Advances one interval at a time until the move ends.
  void Run(uint32_t interval) {
    // The interval must be the move's own, so that one Advance gives one frame. The bound of 200
    // turns a move that never ends into a failed check instead of a hang.
    for (int i = 0; i < 200 && frame.m_list.GetCount() > 0; ++i) frame.m_list.Advance(interval);
  }
  void Expect(const std::vector<Step>& want) {
    // A fatal check, because the loop indexes the trace by the expected length. It leaves only
    // this helper; the calling test goes on.
    ASSERT_EQ(tile.m_trace.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
      SCOPED_TRACE(testing::Message() << "frame " << want[i].frame);
      EXPECT_EQ(tile.m_trace[i].frame, want[i].frame);
      EXPECT_EQ(tile.m_trace[i].x, want[i].x);
      EXPECT_EQ(tile.m_trace[i].y, want[i].y);
      EXPECT_EQ(tile.m_trace[i].set, want[i].set);
    }
  }
};

TEST_F(TileTest, SetImageSetTakesTheThemeMetrics) {
  tile.SetImageSet(3);
  EXPECT_EQ(tile.m_nW, 40);
  EXPECT_EQ(tile.m_nH, 60);
  tile.SetImageSet(19);
  EXPECT_EQ(tile.m_nW, 30);
  EXPECT_EQ(tile.m_nH, 40);
  tile.SetImageSet(20);  // no such set: nothing changes
  EXPECT_EQ(tile.GetImageSet(), 19);
}

TEST_F(TileTest, SortRisesGlidesAndDrops) {
  Start(100, 650, 3);  // h 60: rises 22 a frame, glides 66 px up
  // The glide takes each x from the start of the move, not from the previous frame: 80 px over 6
  // frames gives offsets 13, 26, 40, 53, 66, 80. Adding a truncated 13 each time would stop at
  // 178.
  EXPECT_EQ(tile.MoveSort(180, 650), 12u * 25u);
  Run(25);
  Expect({{1, 100, 628, 3}, {2, 100, 606, 3}, {3, 100, 584, 3}, {4, 113, 584, 3}, {5, 126, 584, 3},
          {6, 140, 584, 3}, {7, 153, 584, 3}, {8, 166, 584, 3}, {9, 180, 584, 3}, {10, 180, 606, 3},
          {11, 180, 628, 3}, {12, 180, 650, 3}});
  EXPECT_FALSE(tile.IsAnimating());
}

TEST_F(TileTest, PlainMoveWaitsItsDelayThenSlides) {
  Start(100, 650, 3);
  // The delay frames count in the returned duration and are delivered as FRAME events that leave
  // the tile in place; the 40 px are then covered in 8 steps of 5.
  EXPECT_EQ(tile.MovePlain(140, 650, 2), 10u * 20u);  // 8 frames + 2 of delay
  Run(20);
  Expect({{1, 100, 650, 3}, {2, 100, 650, 3}, {3, 105, 650, 3}, {4, 110, 650, 3}, {5, 115, 650, 3},
          {6, 120, 650, 3}, {7, 125, 650, 3}, {8, 130, 650, 3}, {9, 135, 650, 3}, {10, 140, 650, 3}});
}

TEST_F(TileTest, DiscardRisesThenFliesInTheRiverSet) {
  Start(300, 650, 3);  // rises 20 a frame, then from (300, 590) to the river
  // The offset is truncated toward zero, not the final coordinate: 90 px up over 7 frames is
  // -12.86, cut to -12, so the first flight frame is at 578 and not 577.
  EXPECT_EQ(tile.MoveDiscard(336, 500, 19, 0), 10u * 30u);
  Run(30);
  Expect({{1, 300, 630, 3}, {2, 300, 610, 3}, {3, 300, 590, 3}, {4, 305, 578, 19}, {5, 310, 565, 19},
          {6, 315, 552, 19}, {7, 320, 539, 19}, {8, 325, 526, 19}, {9, 330, 513, 19}, {10, 336, 500, 19}});
  EXPECT_EQ(frame.Posted(FRAME_MSG_PLAY_SOUND, 5, 15), 1);
  // Unlike a draw, a discard must not post the message that resumes reading.
  EXPECT_EQ(frame.Posted(FRAME_MSG_NETWORK_PAUSE, 1, 0), 0);
}

TEST_F(TileTest, DrawFliesAsAWallTileToTheDrawnSlotAndResumesReading) {
  Start(400, 300, 15);
  // Three frames rise 4 px each, then six fly from (400, 288). The last traced frame still has set
  // 15, so the change to set 3 checked below comes from the END event and not from a frame.
  EXPECT_EQ(tile.MoveDraw(625, 650, 3, 0), 9u * 40u);
  Run(40);
  Expect({{1, 400, 296, 15}, {2, 400, 292, 15}, {3, 400, 288, 15}, {4, 437, 348, 15}, {5, 475, 408, 15},
          {6, 512, 469, 15}, {7, 550, 529, 15}, {8, 587, 589, 15}, {9, 625, 650, 15}});
  // The end puts it in its own set at its slot, plays the draw sound and
  // resumes reading.
  EXPECT_EQ(tile.GetImageSet(), 3);
  EXPECT_EQ(tile.m_nX, 625);
  EXPECT_EQ(frame.Posted(FRAME_MSG_PLAY_SOUND, 5, 14), 1);
  EXPECT_EQ(frame.Posted(FRAME_MSG_NETWORK_PAUSE, 1, 0), 1);
}

TEST_F(TileTest, DrawToAnotherSlotTakesTheHandSetInFlight) {
  Start(400, 300, 15);
  tile.MoveDraw(580, 650, 3, 1);
  Run(40);
  ASSERT_GE(tile.m_trace.size(), 4u);
  // Index 3 is frame 4, the first of the flight. With 0 as the last argument the same frame still
  // shows set 15.
  EXPECT_EQ(tile.m_trace[3].set, 3);
}

TEST_F(TileTest, ShortDrawAndDiscardFlightsTakeHalfTheFrames) {
  Start(600, 600, 3);
  EXPECT_EQ(tile.MoveDraw(625, 650, 3, 0), 5u * 40u);  // (9 + 1) / 2
  Run(40);
  EXPECT_EQ(tile.m_trace.size(), 5u);
  EXPECT_EQ(tile.m_nX, 625);
}

TEST_F(TileTest, WithAnimationOffADrawTakesOneFrameAndStillLands) {
  frame.m_bAnimate = false;
  Start(400, 300, 15);
  // The duration shrinks to a single 40 ms interval, so a caller that waits for it is not held up
  // by the frames left out.
  EXPECT_EQ(tile.MoveDraw(625, 650, 3, 0), 40u);
  Run(40);
  // One frame of the rise, never the glide, and the end places it.
  Expect({{1, 400, 296, 15}});
  EXPECT_EQ(tile.m_nX, 625);
  EXPECT_EQ(tile.m_nY, 650);
  EXPECT_EQ(tile.GetImageSet(), 3);
  EXPECT_EQ(frame.Posted(FRAME_MSG_PLAY_SOUND, 5, 14), 1);
  EXPECT_EQ(frame.Posted(FRAME_MSG_NETWORK_PAUSE, 1, 0), 1);
}

TEST_F(TileTest, MeldFromTheHandStepsOutGlidesAndStepsBack) {
  Start(180, 650, 3);  // h 60: 22 px a frame, held 66 out
  // Only x is interpolated in the glide. At frame 4, y jumps from 584 to 524, which is the target
  // row 590 less the 66 px held out, and the last three frames give those 66 px back.
  EXPECT_EQ(tile.MoveMeld(110, 590, 7), 10u * 35u);
  Run(35);
  Expect({{1, 180, 628, 3}, {2, 180, 606, 3}, {3, 180, 584, 3}, {4, 163, 524, 7}, {5, 145, 524, 7},
          {6, 128, 524, 7}, {7, 110, 524, 7}, {8, 110, 546, 7}, {9, 110, 568, 7}, {10, 110, 590, 7}});
}

TEST_F(TileTest, MeldOfTheTopSeatSteps6AFrame) {
  Start(500, 40, 1);
  tile.MoveMeld(690, 90, 5);
  Run(35);
  ASSERT_EQ(tile.m_trace.size(), 10u);
  // This seat steps down the screen, so y grows: 40 + 6 after one frame and 40 + 18 after three.
  EXPECT_EQ(tile.m_trace[0].y, 46);
  EXPECT_EQ(tile.m_trace[2].y, 58);
  EXPECT_EQ(tile.m_trace[4].y, 90 + 18);  // held 18 px out of the meld row, toward the centre
  EXPECT_EQ(tile.m_trace[9].y, 90);
}

TEST_F(TileTest, MeldFromARiverRunsStraightTakingTheSetAtFrame4) {
  Start(300, 500, 16);
  // No step out here: 100 px on both axes over the same 10 frames is 10 px a frame.
  tile.MoveMeld(400, 600, 7);
  Run(35);
  Expect({{1, 310, 510, 16}, {2, 320, 520, 16}, {3, 330, 530, 16}, {4, 340, 540, 7}, {5, 350, 550, 7},
          {6, 360, 560, 7}, {7, 370, 570, 7}, {8, 380, 580, 7}, {9, 390, 590, 7}, {10, 400, 600, 7}});
}

TEST_F(TileTest, FlowerLiesDownStepsOutThenFlies) {
  Start(300, 650, 3);  // lies in set 7 (w 36, h 50): the bottom seat steps up by h
  // The step is 50 / 3 = 16 px a frame, so the third frame stands at 602. The flight nevertheless
  // starts from the full 50 px, at 600: 270 px over 5 frames is 54, giving 546 next.
  EXPECT_EQ(tile.MoveFlower(430, 330, 0), 8u * 20u);
  Run(20);
  Expect({{1, 300, 634, 7}, {2, 300, 618, 7}, {3, 300, 602, 7}, {4, 326, 546, 7}, {5, 352, 492, 7},
          {6, 378, 438, 7}, {7, 404, 384, 7}, {8, 430, 330, 7}});
}

TEST_F(TileTest, LiftMoves4PixelsAFrameNotPastTheRow) {
  Start(140, 650, 3);
  // Four steps of 4 px would reach 634, but the raised row is 12 px up, so the last frame is held
  // at 638.
  EXPECT_EQ(tile.SetLifted(1), 4u * 20u);
  Run(20);
  Expect({{1, 140, 646, 3}, {2, 140, 642, 3}, {3, 140, 638, 3}, {4, 140, 638, 3}});
  EXPECT_EQ(tile.m_nY, 638);
  EXPECT_EQ(tile.SetLifted(1), 0u);  // already up
  // Only the own standing set lifts.
  tile.SetImageSet(7);
  EXPECT_EQ(tile.SetLifted(0), 0u);
}

TEST_F(TileTest, IndicatorRisesThenFliesToItsPointInSet19) {
  Start(250, 100, 13);
  // Three frames rise 4 px each, from 100 to 88, and four fly; the set changes with the first
  // flight frame.
  EXPECT_EQ(tile.AnimateOut(), 7u * 30u);
  Run(30);
  ASSERT_EQ(tile.m_trace.size(), 7u);
  EXPECT_EQ(tile.m_trace[2].y, 88);
  EXPECT_EQ(tile.m_trace[2].set, 13);
  EXPECT_EQ(tile.m_trace[3].set, 19);
  EXPECT_EQ(tile.m_nX, 480);
  EXPECT_EQ(tile.m_nY, 360);
  // The whole table is redrawn at its end: the request, combined into the
  // canvas's pending word, asks for the table picture.
  EXPECT_EQ(frame.m_invalidated.back(), LAYERS_ALL);
  // The result is the same whether nothing was pending or a scene redraw was, so an earlier
  // request cannot narrow this one.
  EXPECT_EQ(LAYER_BACKGROUND, CombineLevels(0, frame.m_invalidated.back()));
  EXPECT_EQ(LAYER_BACKGROUND, CombineLevels(LAYER_SCENE, frame.m_invalidated.back()));
}

TEST_F(TileTest, MovesToThePresentPlaceStartNothing) {
  Start(100, 650, 3);
  EXPECT_EQ(tile.MoveSort(100, 650), 0u);
  // A delay does not make a move out of no distance: the 3 delay frames are dropped too and no
  // record is added.
  EXPECT_EQ(tile.MovePlain(100, 650, 3), 0u);
  EXPECT_EQ(frame.m_list.GetCount(), 0);
  EXPECT_FALSE(tile.IsAnimating());
}

TEST_F(TileTest, ANewMoveOrAStopDropsTheRunningOneWithoutPlacing) {
  Start(100, 650, 3);
  tile.MoveSort(300, 650);
  frame.m_list.Advance(25);
  frame.m_list.Advance(25);
  // The return value is the kind of the move that was stopped, or 0 when none was running. Two
  // frames of 22 px leave the tile at 606, and it stays there instead of jumping to x 300.
  EXPECT_EQ(tile.StopAnimation(), static_cast<uint32_t>(ANIM_KIND_TILE_SORT));
  EXPECT_EQ(tile.m_nX, 100);
  EXPECT_EQ(tile.m_nY, 606);
  EXPECT_EQ(frame.m_list.GetCount(), 0);
  EXPECT_EQ(tile.StopAnimation(), 0u);
  EXPECT_EQ(tile.m_nEnds, 1);  // the removal's END changed nothing
}

TEST_F(TileTest, AStoppedDrawResumesReadingOnce) {
  Start(400, 300, 15);
  tile.MoveDraw(625, 650, 3, 0);
  frame.m_list.Advance(40);
  tile.MovePlain(500, 300, 0);  // replaced: the draw's pause must not stay
  // The replaced draw never lands, yet its resume message is posted as soon as the new move takes
  // over. The later checks show that it is not posted again and that the draw sound, which belongs
  // to the landing, is not played.
  EXPECT_EQ(frame.Posted(FRAME_MSG_NETWORK_PAUSE, 1, 0), 1);
  Run(20);
  EXPECT_EQ(frame.Posted(FRAME_MSG_NETWORK_PAUSE, 1, 0), 1);
  EXPECT_EQ(frame.Posted(FRAME_MSG_PLAY_SOUND, 5, 14), 0);
}

TEST_F(TileTest, AFullListPutsTheTileAtItsTargetAtOnce) {
  ANIM_RECORD filler = {};
  filler.nInterval = 1000;
  filler.nFrameCount = 1000;
  // Add returns 0 once the list is full, which ends the loop. Nothing advances the list
  // afterwards, so no filler leaves and frees a place.
  while (frame.m_list.Add(&filler)) {
  }
  Start(100, 650, 3);
  // A duration of 0 tells the caller there is nothing to wait for; position and set are already
  // final.
  EXPECT_EQ(tile.MoveDiscard(336, 500, 19, 0), 0u);
  EXPECT_EQ(tile.m_nX, 336);
  EXPECT_EQ(tile.GetImageSet(), 19);
  EXPECT_FALSE(tile.IsAnimating());
}

TEST_F(TileTest, ADiscardStartsTheRecordItCarriesAtItsEnd) {
  ANIM_RECORD next = {};
  next.nInterval = 31;
  next.nFrameCount = 1;
  next.nMode = ANIM_MODE_ONCE;
  // The record is added but not started here; its id travels as the discard's last argument.
  uint32_t id = frame.m_list.Add(&next);
  Start(300, 650, 3);
  tile.MoveDiscard(336, 500, 19, id);
  Run(30);
  EXPECT_EQ(frame.m_started.back(), id);
}

TEST_F(TileTest, TheFirstFrameAsksForTilesAndSeats) {
  Start(100, 650, 3);
  tile.MoveSort(180, 650);
  frame.m_list.Advance(25);
  ASSERT_FALSE(frame.m_invalidated.empty());
  EXPECT_EQ(frame.m_invalidated[0], LAYERS_TILES);
}

// Suits 0 to 2 fill a row each, with the rank as column. Suits 3 and 4 share row 3, the second
// starting at column 4, so suit 4 rank 2 is column 6; suits 5 and 6 share row 4 the same way.
// Column -1 means no such tile, and the row is then left unchecked.
TEST(TileFaceCell, CellsBySuitAndRank) {
  struct Case {
    int suit, rank, col, row;
  } cases[] = {
      {0, 0, 0, 0}, {0, 8, 8, 0}, {1, 4, 4, 1}, {2, 8, 8, 2}, {3, 0, 0, 3}, {3, 3, 3, 3},
      {4, 0, 4, 3}, {4, 2, 6, 3}, {5, 0, 0, 4}, {5, 3, 3, 4}, {6, 0, 4, 4}, {6, 3, 7, 4},
      {0, 9, -1, -1}, {3, 4, -1, -1}, {4, 3, -1, -1}, {5, 4, -1, -1}, {7, 0, -1, -1}, {0, -1, -1, -1},
  };
  for (const Case& c : cases) {
    TILE_FACE_CELL cell = CMahJongClientTile::GetFaceCell(c.suit, c.rank);
    EXPECT_EQ(cell.nColumn, c.col) << c.suit << "/" << c.rank;
    if (c.col >= 0) {
      EXPECT_EQ(cell.nRow, c.row) << c.suit << "/" << c.rank;
    }
  }
}

TEST(TileFaceCell, NoCodeOrAHiddenFaceShowsTheBack) {
  CMahJongClientTile tile(nullptr, nullptr);
  // Before SetCode the tile has no code, and column 8 of row 4 is the back.
  EXPECT_EQ(tile.GetFaceCell().nColumn, 8);
  EXPECT_EQ(tile.GetFaceCell().nRow, 4);
  tile.SetCode(Code(1, 4));
  EXPECT_EQ(tile.GetFaceCell().nColumn, 4);
  tile.m_bHidden = 1;  // a ready-hand discard lies face down
  EXPECT_EQ(tile.GetFaceCell().nColumn, 8);
  EXPECT_EQ(tile.GetFaceCell().nRow, 4);
}

TEST_F(TileTest, HitRules) {
  Start(100, 650, 3);  // 40 x 60
  EXPECT_TRUE(tile.HitTest(100, 650));
  // The right and bottom edges belong to the tile: 100 + 40 and 650 + 60 still hit, one pixel
  // further right does not.
  EXPECT_TRUE(tile.HitTest(140, 710));
  EXPECT_FALSE(tile.HitTest(141, 660));
  EXPECT_FALSE(tile.HitTest(120, 640));
  // Lifted: anywhere in its column.
  tile.SetLifted(1);
  EXPECT_TRUE(tile.HitTest(120, 10));  // lifting: a hit
  Run(20);
  EXPECT_TRUE(tile.HitTest(120, 10));
  EXPECT_FALSE(tile.HitTest(99, 650));
  // Lowered again: its own rectangle only.
  tile.SetLifted(0);
  Run(20);
  EXPECT_FALSE(tile.HitTest(120, 10));
  // Moving in another way: no hit.
  tile.MoveSort(300, 650);
  // The sort has not advanced yet, so the point lies inside the tile's present rectangle; the miss
  // comes from the running move alone.
  EXPECT_FALSE(tile.HitTest(120, 660));
}

TEST(TileHit, AWildTileIsNeverHit) {
  CSeatTestFrame frame;
  CSeatTestGame game(&frame);
  ASSERT_TRUE(game.Init(4));
  game.m_nHunTile = Code(2, 4);
  // The third argument differs from the wild tile's code, so the match goes by the first two.
  CMahJongClientTile* tile = game.TileWithCode(0, Code(2, 4, 2));
  tile->SetImageSet(3);
  tile->SetPos(100, 650);
  EXPECT_FALSE(tile->HitTest(110, 660));
  // The same point hits once the code changes, which shows that the code, not the position, caused
  // the miss.
  tile->SetCode(Code(2, 5));
  EXPECT_TRUE(tile->HitTest(110, 660));
}

TEST_F(TileTest, ResetClearsLookAndPath) {
  Start(100, 650, 3);
  tile.m_bEnabled = 0;
  tile.m_nMark = 2;
  tile.m_bHidden = 1;
  tile.m_nSelection = 1;
  tile.MoveSort(300, 650);
  // Every field above was set away from its default first, so each check shows a real change. The
  // unset mark is -1, not 0, and the running sort must leave the list as well.
  tile.Reset();
  EXPECT_EQ(tile.m_bEnabled, 1u);
  EXPECT_EQ(tile.m_nMark, -1);
  EXPECT_EQ(tile.m_bHidden, 0u);
  EXPECT_EQ(tile.m_nSelection, 0u);
  EXPECT_EQ(tile.m_nX, 0);
  EXPECT_FALSE(tile.IsAnimating());
  EXPECT_EQ(frame.m_list.GetCount(), 0);
}

}  // namespace
