// The balloon tip's arithmetic, apart from its window: the size limits,
// how a text is laid out and wrapped into lines, where the body goes for a
// corner, which of the twelve pointer placements a target asks for and the
// geometry of each, the lines as they are drawn, and the alpha of an
// opacity. Text is measured through an injected measurer (the window's DC
// under Windows, a table in the tests); lines are cut on character
// boundaries of code page 936 (base/GbkText.h), and every cut advances by
// at least one whole character, whatever the width, font or margins.
// Portable: no Windows header.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Measures text in the font the tip draws with.
class IBalloonMeasure {
 public:
  // Width of the character 'a'.
  virtual int CharWidthA() = 0;
  // Extent of len bytes of text.
  virtual void TextExtent(const char* text, size_t len, int* cx, int* cy) = 0;

 protected:
  ~IBalloonMeasure() {}
};

struct BALLOON_POINT {
  int x, y;
};
struct BALLOON_RECT {
  int left, top, right, bottom;
};

// One pointer placement: the window's origin in owner coordinates, the
// body rectangle, the pointer's tip and the two ends of its base in window
// coordinates.
struct BALLOON_GEOMETRY {
  BALLOON_POINT origin;
  BALLOON_RECT body;
  BALLOON_POINT tip, base1, base2;
};

// One line as DrawWrappedText draws it: its text (" ..." appended on the
// last visible line of an overflowing text) and the top of its rectangle.
struct BALLOON_LINE {
  std::string text;
  int top;
};

class CBalloonLayout {
 public:
  // Percent to alpha (integer division), 0 for a negative percent.
  static int AlphaOf(int opacity);
  // Stored only when below 101.
  void SetOpacity(int percent) {
    if (percent < 101) m_nOpacity = percent;
  }
  int Alpha() const { return AlphaOf(m_nOpacity); }

  // 0 (nothing stored) when width < 1 or height < -1; else the maxima,
  // never below the minima (height -1: no limit); 1.
  int SetMaxSize(int width, int height);
  // Each value is stored only when it is > 0.
  void SetMinSize(int width, int height);
  // The offset always, the width only when it is not 0.
  void SetPointer(int width, int offset);

  // Counts the lines of len bytes as the layout lays them out into *lines,
  // and raises *longest to the longest line that was measured in bytes.
  void WrapText(const char* text, size_t len, IBalloonMeasure& measure, int* lines, int* longest) const;
  // Lays the text out: body size, single-line flag and text rectangle.
  // false (nothing changed) when 'a' has no width, the text has no line, or
  // a one-line text is wider than the maximum width less the margins.
  bool LayoutText(const char* text, size_t len, IBalloonMeasure& measure);

  // Top-left of a body of this size whose corner (0 top-left, 1 top-right,
  // 2 bottom-left, 3 bottom-right) is at (x, y); (0, 0) for another corner.
  static BALLOON_POINT GetBodyOrigin(int x, int y, int corner, int width, int height);
  // The placement (0 ... 11) for a target and a body in owner coordinates.
  static int ChoosePlacement(int tx, int ty, int ax, int ay, int width, int height);
  // The geometry of a placement (another value is taken as 7).
  BALLOON_GEOMETRY CalcPlacement(int placement, int tx, int ty, int ax, int ay) const;

  // The lines DrawWrappedText draws in the rectangle (l, t, r, b) with the
  // width of 'a' c and the line height cy; none when c or cy is 0 or below.
  std::vector<BALLOON_LINE> WrappedLines(const char* text, size_t len, const BALLOON_RECT& rc, int c,
                                         int cy) const;

  // Settings.
  int m_nOpacity = 70;
  int m_nMaxWidth = 150, m_nMaxHeight = -1;
  int m_nMinWidth = 20, m_nMinHeight = 20;
  int m_nPointerWidth = 0, m_nPointerOffset = 0;
  int m_nMarginX = 8, m_nMarginY = 8;
  int m_nLineGap = 2;

  // Results of the layout.
  int m_bSingleLine = 1;
  int m_nBodyWidth = 0, m_nBodyHeight = 0;
  BALLOON_RECT m_rcText = {0, 0, 0, 0};

 private:
  // Bytes of the next cut of a line of len bytes at most p bytes long: p,
  // one fewer where a double-byte character would be split, and at least
  // one whole character.
  static size_t CutBytes(const char* text, size_t len, int p);
};
