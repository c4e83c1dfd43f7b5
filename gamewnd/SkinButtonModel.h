// The skin button's decisions, apart from its window: the cells of its
// strip and the run of cells each state plays, the state a drawing shows,
// the cell drawn for the current frame, the caption's cut, and the hot
// state (the pointer over the button while it holds the mouse capture)
// with what each mouse event does to it. Portable: no Windows header.
#pragma once

#include <cstdint>

enum SkinButtonState {
  SKIN_BUTTON_NORMAL = 0,
  SKIN_BUTTON_HOT = 1,
  SKIN_BUTTON_PRESSED = 2,
  SKIN_BUTTON_DISABLED = 3,
};

// What a mouse event asks of the window.
enum SkinButtonHotChange {
  SKIN_HOT_NONE = 0,
  SKIN_HOT_ENTER,  // capture the mouse, redraw at once
  SKIN_HOT_LEAVE,  // release the capture if this button holds it, redraw at once
};

enum { SKIN_BUTTON_CAPTION_MAX = 31 };

class CSkinButtonModel {
 public:
  CSkinButtonModel();

  // The strip's measures: false (the button then draws nothing) for a cell
  // count below 1. Four cells give one cell per state; any other count
  // leaves every state on cell 0 until SetStateOffsets. The frame index
  // goes back to 0.
  bool SetStrip(int stripWidth, int stripHeight, int cellCount);
  void DropStrip() { m_bStrip = false; }
  bool HasStrip() const { return m_bStrip; }
  // Region index within 0 ... cell count - 1: the button takes the first
  // cell's shape.
  bool UsesRegion(int regionIndex) const { return regionIndex >= 0 && regionIndex < m_nCellCount; }
  // Runs for the states normal, hot, pressed, disabled; taken only with a
  // strip and when every run lies inside it.
  bool SetStateOffsets(const int first[4], const int count[4]);

  // Precedence: disabled, pressed, hot, normal.
  static SkinButtonState ChooseState(bool disabled, bool selected, bool hot);
  // The cell a drawing in this state shows; a frame index past the state's
  // run goes back to 0 first.
  int CellToDraw(SkinButtonState state);
  int SourceX(int cell) const { return cell * m_nCellWidth; }
  void Tick() { ++m_nFrame; }
  // A timer tick while the button is in this state: the frame advances and
  // steps back as a drawing would; true when the state's cell changed. A
  // state whose run is one cell long stays still and needs no drawing.
  bool Step(SkinButtonState state) {
    const int before = CellToDraw(state);
    Tick();
    return CellToDraw(state) != before;
  }

  // The caption, cut to 31 bytes on a character boundary.
  static void CopyCaption(char (&out)[SKIN_BUTTON_CAPTION_MAX + 1], const char* caption);

  // Hot tracking. inside: the point lies in the client area; holdsCapture:
  // this button holds the mouse capture; leftDown: the left button is down.
  SkinButtonHotChange MouseMove(bool inside, bool holdsCapture, bool leftDown);
  SkinButtonHotChange LButtonDown();
  // After the default processing of a release or of a focus loss.
  SkinButtonHotChange LButtonUpOrKillFocus();
  bool IsHot() const { return m_bHot; }

  int m_nCellCount = 0;
  int m_nCellWidth = 0, m_nCellHeight = 0;
  int m_anFirst[4];
  int m_anCount[4];
  int m_nFrame = 0;

 private:
  SkinButtonHotChange Enter();
  SkinButtonHotChange Leave();
  bool m_bStrip = false;
  bool m_bHot = false;
};
