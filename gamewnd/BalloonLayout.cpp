/*
 * Computes a balloon tip's size, place, pointer and text lines without drawing. The limits and
 * margins must be set first, because LayoutText reads them, has WrapText count the lines and
 * stores the body size. CalcPlacement then depends on that size and on a placement number, which
 * ChoosePlacement can supply. WrappedLines splits the text afresh for a given rectangle, and
 * shares CutBytes with WrapText so that both cut an overlong line by the same rule.
 */
#include "gamewnd/BalloonLayout.h"

#include <algorithm>

#include "base/GbkText.h"

// The default of 70 percent gives 17850 / 100 = 178.
int CBalloonLayout::AlphaOf(int opacity) { return opacity > 0 ? opacity * 255 / 100 : 0; }

int CBalloonLayout::SetMaxSize(int width, int height) {
  if (width < 1 || height < -1) return 0;
  // The minima count only at the time of this call; a later SetMinSize does not raise maxima
  // already stored.
  m_nMaxWidth = std::max(width, m_nMinWidth);
  m_nMaxHeight = height == -1 ? -1 : std::max(height, m_nMinHeight);
  return 1;
}

void CBalloonLayout::SetMinSize(int width, int height) {
  if (width > 0) m_nMinWidth = width;
  if (height > 0) m_nMinHeight = height;
}

void CBalloonLayout::SetPointer(int width, int offset) {
  m_nPointerOffset = offset;
  if (width != 0) m_nPointerWidth = width;
}

size_t CBalloonLayout::CutBytes(const char* text, size_t len, int p) {
  size_t cut = GbkFit(text, len, p > 0 ? static_cast<size_t>(p) : 0);
  // Nothing fits when p is 0, or when p is 1 before a double-byte character. Taking the whole
  // character anyway keeps the callers' loops moving.
  return cut ? cut : GbkCharSize(text, len);
}

void CBalloonLayout::WrapText(const char* text, size_t len, IBalloonMeasure& measure, int* lines,
                              int* longest) const {
  const int inner = m_nMaxWidth - 2 * m_nMarginX;
  const int c = measure.CharWidthA();
  // Each piece between line feeds counts on its own; an empty one counts 0.
  while (len > 0) {
    const char* lf = GbkFindChar(text, len, '\n');
    const size_t piece = lf ? static_cast<size_t>(lf - text) : len;
    if (piece > 0) {
      int cx = 0, cy = 0;
      measure.TextExtent(text, piece, &cx, &cy);
      const int p = c > 0 ? inner / c : 0;
      // A piece also counts as one line when its bytes fit, even if it measures wider. With the
      // default 150 and margins of 8, inner is 134; a width of 7 for 'a' gives p = 19 bytes.
      if (cx <= inner || (p > 0 && piece <= static_cast<size_t>(p))) {
        ++*lines;
        *longest = std::max(*longest, static_cast<int>(piece));
      } else {
        const size_t room = p > 0 ? static_cast<size_t>(p) : 0;
        const char* s = text;
        size_t rest = piece;
        // With p = 19, 41 single-byte characters are cut into 19 and 19, and the remaining 3 make
        // a third line.
        while (rest > room) {
          const size_t cut = CutBytes(s, rest, p);
          ++*lines;
          *longest = std::max(*longest, static_cast<int>(cut));
          s += cut;
          rest -= cut;
        }
        if (rest > 0) ++*lines;  // the remainder, not measured
      }
    }
    if (!lf) break;
    len -= piece + 1;
    text = lf + 1;
  }
}

bool CBalloonLayout::LayoutText(const char* text, size_t len, IBalloonMeasure& measure) {
  const int c = measure.CharWidthA();
  if (c <= 0) return false;
  int cx = 0, cy = 0;
  measure.TextExtent(text, len, &cx, &cy);
  int n = 0, m = 0;
  WrapText(text, len, measure, &n, &m);
  if (n < 1) return false;
  if (n == 1) {
    int width;
    if (cx <= m_nMinWidth - 2 * m_nMarginX)
      width = m_nMinWidth;
    else if (cx <= m_nMaxWidth - 2 * m_nMarginX)
      width = cx + 2 * m_nMarginX;
    else
      return false;
    m_nBodyWidth = width;
    m_nBodyHeight = std::max(cy + 2 * m_nMarginY, m_nMinHeight);
    m_bSingleLine = 1;
    // A single line gets the whole body as its rectangle; wrapped text below is inset by the
    // margins.
    m_rcText = {0, 0, m_nBodyWidth, m_nBodyHeight};
    return true;
  }
  m_bSingleLine = 0;
  // The width comes from bytes times the width of 'a', not from measured text: 19 bytes at 7 give
  // 133 + 16 = 149.
  m_nBodyWidth = m * c + 2 * m_nMarginX;
  int height = std::max(n * (cy + m_nLineGap) + 2 * m_nMarginY, m_nMinHeight);
  if (m_nMaxHeight != -1) height = std::min(height, m_nMaxHeight);
  m_nBodyHeight = height;
  m_rcText = {m_nMarginX, m_nMarginY, m_nBodyWidth - m_nMarginX, m_nBodyHeight - m_nMarginY};
  return true;
}

BALLOON_POINT CBalloonLayout::GetBodyOrigin(int x, int y, int corner, int width, int height) {
  switch (corner) {
    case 0: return {x, y};
    // The corner is a pixel inside the body, hence the + 1: a width of 100 with its right edge at
    // 199 starts at 100.
    case 1: return {x - width + 1, y};
    case 2: return {x, y - height + 1};
    case 3: return {x - width + 1, y - height + 1};
    default: return {0, 0};
  }
}

// Beside a corner of the body, the larger of the two distances picks the edge the pointer leaves
// from. A target 10 to the left and 30 above gives 0, on the top edge; 30 and 10 give 3, on the
// left edge. A target inside the body gives 7.
int CBalloonLayout::ChoosePlacement(int tx, int ty, int ax, int ay, int width, int height) {
  if (tx < ax) {
    if (ty < ay) return ax - tx <= ay - ty ? 0 : 3;
    if (ty > ay + height) return ax - tx <= ty - ay - height ? 6 : 5;
    return 4;
  }
  if (tx > ax + width) {
    if (ty < ay) return tx - ax - width <= ay - ty ? 2 : 9;
    if (ty > ay + height) return tx - ax - width <= ty - ay - height ? 8 : 11;
    return 10;
  }
  return ty < ay ? 1 : 7;
}

BALLOON_GEOMETRY CBalloonLayout::CalcPlacement(int placement, int tx, int ty, int ax, int ay) const {
  const int W = m_nBodyWidth, H = m_nBodyHeight;
  // L and T shift the body when the target lies left of or above it; X and Y shift the tip in the
  // opposite cases. The window thus starts at the target or the body on each axis.
  const int L = ax - tx, T = ay - ty, X = tx - ax, Y = ty - ay;
  const int P = m_nPointerWidth, O = m_nPointerOffset;
  const int W2 = W / 2, H2 = H / 2;
  // P / 2 rounded down, also for a negative width
  const int P2 = P >= 0 ? P / 2 : -((-P + 1) / 2);
  BALLOON_GEOMETRY g;
  switch (placement) {
    // Target (10, 20) and body at (40, 60) put the origin at (10, 20), the tip at (0, 0) and the
    // body's top-left at (30, 40).
    case 0: g = {{tx, ty}, {L, T, L + W, T + H}, {0, 0}, {L + O, T}, {L + O + P, T}}; break;
    case 1: g = {{ax, ty}, {0, T, W, T + H}, {X, 0}, {W2 - P2 + O, T}, {W2 + P2 + O, T}}; break;
    case 2: g = {{ax, ty}, {0, T, W, T + H}, {X, 0}, {W - O, T}, {W - P - O, T}}; break;
    case 3: g = {{tx, ty}, {L, T, L + W, T + H}, {0, 0}, {L, T + O}, {L, T + O + P}}; break;
    case 4: g = {{tx, ay}, {L, 0, L + W, H}, {0, Y}, {L, H2 - P2 + O}, {L, H2 + P2 + O}}; break;
    case 5: g = {{tx, ay}, {L, 0, L + W, H}, {0, Y}, {L, H - O}, {L, H - P - O}}; break;
    case 6: g = {{tx, ay}, {L, 0, L + W, H}, {0, Y}, {L + O, H - 1}, {L + O + P, H - 1}}; break;
    case 8: g = {{ax, ay}, {0, 0, W, H}, {X, Y}, {W - P - O, H - 1}, {W - O, H - 1}}; break;
    case 9: g = {{ax, ty}, {0, T, W, T + H}, {X, 0}, {W - 1, T + P + O}, {W - 1, T + O}}; break;
    case 10: g = {{ax, ay}, {0, 0, W, H}, {X, Y}, {W - 1, H2 - P2 + O}, {W - 1, H2 + P2 + O}}; break;
    case 11: g = {{ax, ay}, {0, 0, W, H}, {X, Y}, {W - 1, H - P - O}, {W - 1, H - O}}; break;
    case 7:
    default: g = {{ax, ay}, {0, 0, W, H}, {X, Y}, {W2 - P2 + O, H - 1}, {W2 + P2 + O, H - 1}}; break;
  }
  return g;
}

std::vector<BALLOON_LINE> CBalloonLayout::WrappedLines(const char* text, size_t len, const BALLOON_RECT& rc, int c,
                                                       int cy) const {
  std::vector<BALLOON_LINE> out;
  if (c <= 0 || cy <= 0) return out;
  const int p = (rc.right - rc.left) / c;
  const size_t room = p > 0 ? static_cast<size_t>(p) : 0;
  int y = rc.top;
  while (len > 0) {
    // A line ends at a line feed within its room, else after its room.
    size_t take, skip;
    // Looks one byte past the room, so a line feed right after a full line ends that line and does
    // not add an empty one.
    const char* lf = GbkFindChar(text, std::min(len, room + 1), '\n');
    if (lf) {
      take = static_cast<size_t>(lf - text);
      skip = take + 1;
    } else if (len > room) {
      take = skip = CutBytes(text, len, p);
    } else {
      take = skip = len;
    }
    BALLOON_LINE line{std::string(text, take), y};
    text += skip;
    len -= skip;
    y += cy + m_nLineGap;
    // Tests whether another line would still fit. From top 8 to bottom 40 with cy 12 and a gap of
    // 2, the second line moves y to 36, leaving 4, so that line gets the dots.
    if (len > 0 && rc.bottom - y < cy) {
      // the last line that fits: four bytes fewer, on a character boundary
      const size_t keep = take > 4 ? GbkFit(line.text.data(), take, take - 4) : 0;
      line.text.resize(keep);
      line.text += " ...";
      len = 0;
    }
    out.push_back(line);
  }
  return out;
}
