/*
 * Lays out mark-up text through an IMarkupDevice, in a measuring pass and a drawing pass that
 * share a MARKUP_STATE. The functions in namespace markup cut the text into runs, tag names and
 * attributes, moving a position forward; CMarkupPass turns these into font, colour and position
 * changes and output. The measuring pass records the width and height of each line, and the
 * drawing pass reads them to align a line and to set its items on its bottom. So measuring has to
 * come first, with the same text and state; a line without a record is drawn from the left at the
 * base font's height.
 */
#include "odctrls/tooltip/TipMarkup.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace markup {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// The 99 lies above every base in use, so the one test against the base also stops at characters
// that are no digits.
int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'z') return c - 'a' + 10;
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  return 99;
}

}  // namespace

// Collects text up to a tab, a line feed or a tag, and leaves the position on it. Carriage returns
// are dropped and a doubled '<' gives one: "a<<b" followed by a tag returns "a<b". The result can
// be empty although the position moved, for instance for a lone carriage return.
std::string GetTextRun(const char* t, size_t n, size_t* pos) {
  std::string out;
  size_t p = *pos;
  while (p < n) {
    const char c = t[p];
    if (c == '\t' || c == '\n') break;
    if (c == '\r') {
      ++p;
      continue;
    }
    if (c == '<') {
      if (p + 1 == n) {  // a '<' at the very end is text
        out += '<';
        ++p;
        continue;
      }
      if (t[p + 1] != '<') break;
      out += '<';
      p += 2;
      continue;
    }
    out += c;
    ++p;
  }
  *pos = p;
  return out;
}

// Starts just after the '<'. A space ends the name and is consumed, while '=' and '>' are left for
// GetAttrValue and SkipToTagEnd.
TAG_NAME GetTagName(const char* t, size_t n, size_t* pos) {
  TAG_NAME r{std::string(), false, false};
  size_t p = *pos;
  std::string raw;
  while (p < n) {
    const char c = t[p];
    if (raw.empty()) {
      if (c == ' ' || c == '\r') {
        ++p;
        continue;
      }
      if (c == '\t' || c == '\n') {  // left for the tag's end to consume
        // A tab or line feed before any name is itself the tag, and SkipToTagEnd then ends the tag
        // there. What follows, up to and including a '>', is ordinary text.
        r.name = c == '\t' ? "t" : "br";
        r.tabOrBreak = true;
        *pos = p;
        return r;
      }
    } else {
      // Inside a name these are dropped, not taken as its end, so a name broken over two lines is
      // still joined.
      if (c == '\r' || c == '\t' || c == '\n') {
        ++p;
        continue;
      }
      if (c == ' ') {
        ++p;
        break;
      }
    }
    if (c == '=' || c == '>') break;
    raw += c;
    ++p;
  }
  *pos = p;
  // The slash counts only as the first character: "/B" becomes the name "b" with closing set.
  if (!raw.empty() && raw[0] == '/') {
    r.closing = true;
    raw.erase(0, 1);
  }
  r.name = Lower(raw);
  return r;
}

// Returns an empty name without moving when the position is already on '=' or '>', so asking for
// more attributes than the tag has does no harm.
std::string GetAttrName(const char* t, size_t n, size_t* pos) {
  std::string raw;
  size_t p = *pos;
  while (p < n) {
    const char c = t[p];
    if (c == '\t' || c == '\n' || c == '\r') {
      ++p;
      continue;
    }
    if (c == ' ') {
      ++p;
      if (raw.empty()) continue;
      break;
    }
    if (c == '=' || c == '>') break;
    raw += c;
    ++p;
  }
  *pos = p;
  return Lower(raw);
}

std::string GetAttrValue(const char* t, size_t n, size_t* pos, bool* present) {
  size_t p = *pos;
  while (p < n && IsBlank(t[p])) ++p;
  *present = false;
  // Without an '=' the position is left untouched, so the blanks passed over here are still there
  // for the next reader.
  if (p >= n || t[p] != '=') return std::string();
  *present = true;
  ++p;
  while (p < n && IsBlank(t[p])) ++p;
  std::string value;
  // A space ends the value and is consumed; '>' is left in place. Quotes have no special meaning
  // and become part of the value.
  while (p < n && t[p] != '>') {
    if (t[p] == ' ') {
      ++p;
      break;
    }
    value += t[p++];
  }
  *pos = p;
  return value;
}

// The default is for an empty value only; text without digits gives 0. The prefix picks the base:
// "0x1F" is 31, "010" is 8 and "12%" is 12, as reading stops at the first character that is no
// digit.
uint32_t GetNumberValue(const std::string& value, uint32_t def) {
  if (value.empty()) return def;
  size_t p = 0;
  bool negative = false;
  if (value[p] == '+' || value[p] == '-') negative = value[p++] == '-';
  int base = 10;
  if (p < value.size() && value[p] == '0') {
    base = 8;
    // The x counts only with a hexadecimal digit after it; otherwise the text is read as octal and
    // stops at the x with 0.
    if (p + 2 < value.size() && (value[p + 1] == 'x' || value[p + 1] == 'X') && DigitValue(value[p + 2]) < 16) {
      base = 16;
      p += 2;
    }
  }
  uint64_t v = 0;
  bool overflow = false;
  for (; p < value.size(); ++p) {
    const int d = DigitValue(value[p]);
    if (d >= base) break;
    v = v * static_cast<uint64_t>(base) + static_cast<uint64_t>(d);
    // Clamping after each digit keeps the next multiplication well inside 64 bits, however long
    // the number is.
    if (v > 0xFFFFFFFFull) {
      overflow = true;
      v = 0xFFFFFFFFull;
    }
  }
  // Overflow wins over the sign. Without overflow a minus wraps, so "-1" also gives 0xFFFFFFFF.
  if (overflow) return 0xFFFFFFFFu;
  const uint32_t r = static_cast<uint32_t>(v);
  return negative ? 0u - r : r;
}

// A tab or line feed ends a tag just as '>' does, and is swallowed without making a tab or a
// break. False means the text ran out first.
bool SkipToTagEnd(const char* t, size_t n, size_t* pos) {
  size_t p = *pos;
  while (p < n && t[p] != '>' && t[p] != '\t' && t[p] != '\n') ++p;
  if (p >= n) {
    *pos = p;
    return false;
  }
  *pos = p + 1;
  return true;
}

}  // namespace markup

namespace {

using markup::GetNumberValue;

// Positions are summed in 64 bits and clamped here, so huge counts or sizes in the text cannot
// overflow a coordinate.
int32_t Saturate(int64_t v) {
  if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}

enum Align { ALIGN_LEFT, ALIGN_CENTRE, ALIGN_RIGHT };

// One pass over the text.
class CMarkupPass {
 public:
  CMarkupPass(IMarkupDevice* dc, MARKUP_STATE* st, const PIXEL_RECT& rect, bool measuring)
      : m_dc(dc), m_st(st), m_rect(rect), m_measuring(measuring) {}

  TIP_SIZE_WH Run(const char* text, size_t n) {
    // The metrics must be read with the plain base font selected, as m_h0 and m_aw serve the whole
    // pass whatever style follows.
    m_font = MARKUP_FONT{m_st->baseWeight, false, false, false};
    m_dc->UseFont(m_font);
    m_dc->GetMetrics(&m_h0, &m_aw);
    m_x = m_rect.left;
    m_y = m_rect.top;
    m_lineHeight = m_measuring ? m_h0 : MeasuredHeight(0);
    bool insideTag = false;
    size_t p = 0;
    while (p < n) {
      const char c = text[p];
      if (c == '\t') {
        ++p;
        Tabs(1);
      } else if (c == '\n') {
        ++p;
        Break(1);
      } else if (c == '<' && p + 1 < n && text[p + 1] != '<') {
        ++p;
        if (!Tag(text, n, &p)) {
          insideTag = true;
          break;
        }
      } else {
        // The tests above leave at least one character that GetTextRun consumes, so the loop
        // always advances.
        const std::string run = markup::GetTextRun(text, n, &p);
        if (!run.empty()) Run(run);
      }
    }
    // A text that ends inside a tag leaves its last line unrecorded; the
    // drawing pass closes it like any other line, at the height h0.
    if (!insideTag || !m_measuring) Break(1);
    TIP_SIZE_WH size = {m_measuring ? m_widest : 0, m_y - m_rect.top};
    if (m_measuring) {
      // Percentage rules can be sized only now that the widest line is known: with a widest line
      // of 200, a line holding a 50% rule gets 100 more. The returned width stays at 200.
      for (size_t k = 0; k < m_percents.size() && k < m_st->lineWidths.size(); ++k)
        if (m_percents[k] != 0)
          m_st->lineWidths[k] += static_cast<uint32_t>(static_cast<uint64_t>(m_percents[k]) *
                                                       static_cast<uint64_t>(m_widest) / 100u);
    }
    // Only the font is put back; text colour, background colour and background mode stay as the
    // last tags left them, after measuring too.
    m_dc->RestoreFont();
    return size;
  }

 private:
  int32_t MeasuredHeight(size_t line) const {
    return line < m_st->lineHeights.size() ? static_cast<int32_t>(m_st->lineHeights[line]) : m_h0;
  }

  // The first run or image of a line places it by the alignment.
  void BeginItem() {
    // Later items on the line just follow m_x.
    if (!m_lineStart) return;
    m_lineStart = false;
    if (m_measuring || m_align == ALIGN_LEFT || m_line >= m_st->lineWidths.size()) return;
    const int64_t width = m_st->lineWidths[m_line], room = static_cast<int64_t>(m_rect.right) - m_rect.left;
    if (width > room) {  // wider than the rectangle: from its left
      m_x = m_rect.left;
      return;
    }
    m_x = Saturate(m_align == ALIGN_CENTRE ? m_rect.left + (room - width) / 2 : m_rect.right - width);
  }

  void Run(const std::string& run) {
    BeginItem();
    const int32_t len = static_cast<int32_t>(run.size());
    // Measured when drawing too, since the extent moves m_x on to the next item. The text is
    // written m_h0 above the line's bottom, so beside a taller image it stands at the image's
    // foot.
    const TIP_SIZE_WH ext = m_dc->TextExtent(run.data(), len);
    if (m_measuring)
      m_lineHeight = std::max(m_lineHeight, ext.cy);
    else
      m_dc->WriteText(m_x, m_y + m_lineHeight - m_h0, run.data(), len);
    m_x = Saturate(static_cast<int64_t>(m_x) + ext.cx);
  }

  // Called after the device has measured or drawn the image. A 0 x 0 result leaves the line as it
  // was.
  void Image(const TIP_SIZE_WH& size) {
    if (m_measuring) m_lineHeight = std::max(m_lineHeight, size.cy);
    m_x = Saturate(static_cast<int64_t>(m_x) + size.cx);
  }

  void Break(uint32_t count) {
    if (count == 0) count = 1;
    if (m_measuring) {
      const int32_t width = std::max(m_x - m_rect.left, 0);
      m_widest = std::max(m_widest, width);
      // One record is kept per call, whatever the count: a break of 3 adds one line here and moves
      // m_y by three line heights. The drawing pass counts the same way, so m_line matches these
      // indexes.
      m_st->lineWidths.push_back(static_cast<uint32_t>(width));
      m_st->lineHeights.push_back(static_cast<uint32_t>(std::max(m_lineHeight, 0)));
      m_percents.push_back(m_percent);
    }
    m_y = Saturate(static_cast<int64_t>(m_y) + static_cast<int64_t>(m_lineHeight) * count);
    ++m_line;
    m_percent = 0;
    m_lineStart = true;
    m_x = m_rect.left;
    // Must come after the increment, so that drawing gets the height recorded for the new line.
    // The alignment is not reset and carries over.
    m_lineHeight = m_measuring ? m_h0 : MeasuredHeight(m_line);
  }

  void Tabs(uint32_t count) {
    if (count == 0) count = 1;
    const int64_t step = 4 * static_cast<int64_t>(m_aw);
    // No average width, as when the metrics fail, means no tab stops; going on would divide by
    // zero.
    if (step <= 0) return;
    int64_t x = m_x;
    const int64_t off = x - m_rect.left;
    if (off % step != 0) {
      // Goes to the next stop, which uses up one tab. With m_aw 6 the stops are 24 apart: from
      // offset 30 one tab leads to 48 and two lead to 72. Left of the rectangle the division
      // already rounds towards the next stop, so nothing is added.
      x = m_rect.left + (off / step + (off > 0 ? 1 : 0)) * step;
      --count;
    }
    m_x = Saturate(x + static_cast<int64_t>(count) * step);
  }

  void Rule(const std::string& value) {
    if (!value.empty() && value.back() == '%') {
      const uint32_t p = GetNumberValue(value, 100);
      if (m_measuring) {
        // Only noted while measuring, as the share depends on the widest line; m_x does not move,
        // and Run adds the width at the end.
        m_percent += p;
        return;
      }
      const int64_t w = (static_cast<int64_t>(m_rect.right) - m_rect.left) * p / 100;
      m_dc->RuleLine(m_x, Saturate(m_x + w), m_y + m_lineHeight / 2);
      m_x = Saturate(m_x + w);
      return;
    }
    // A plain number is a width in pixels, 100 when there is none, and counts towards the line's
    // width in both passes.
    const int64_t w = GetNumberValue(value, 100);
    if (!m_measuring) m_dc->RuleLine(m_x, Saturate(m_x + w), m_y + m_lineHeight / 2);
    m_x = Saturate(m_x + w);
  }

  void Style() { m_dc->UseFont(m_font); }

  TIP_SIZE_WH NamedImage(const std::string& name) {
    if (!m_st->images) return TIP_SIZE_WH{0, 0};
    // The first entry with the name decides, and case matters here, unlike in tag names.
    for (const ODTTIMAGE& im : *m_st->images) {
      if (im.name != name) continue;
      if (im.id == 0) return TIP_SIZE_WH{0, 0};
      switch (im.kind) {
        case 0: return m_dc->ResIcon(m_measuring, m_x, m_y, m_lineHeight, im.id, m_cx, m_cy);
        case 1: return m_dc->ResBitmap(m_measuring, m_x, m_y, m_lineHeight, im.id, false, 0, m_cx, m_cy);
        case 2: return m_dc->ResBitmap(m_measuring, m_x, m_y, m_lineHeight, im.id, true, im.mask, m_cx, m_cy);
        default: return TIP_SIZE_WH{0, 0};
      }
    }
    return TIP_SIZE_WH{0, 0};
  }

  // Reads a tag after its '<' and acts on it; false when the text ends
  // inside it.
  bool Tag(const char* t, size_t n, size_t* pos) {
    const markup::TAG_NAME tag = markup::GetTagName(t, n, pos);
    std::string value;
    bool present = false;
    // For a bare tab or line feed the position still stands on that character, which GetAttrValue
    // would skip as a blank in search of an '='.
    if (!tag.tabOrBreak) value = markup::GetAttrValue(t, n, pos, &present);
    // Attributes, by the tag's slots; an unknown name's value is not read.
    const bool img = tag.name == "img", icon = tag.name == "icon", bmp = tag.name == "bmp";
    bool mask = false;
    std::string maskValue;
    if (img || icon) m_cx = m_cy = 0;
    const int slots = img || icon ? 2 : bmp ? 3 : 0;
    // The slots may come in any order. An unknown name uses one up, and if it has a value the next
    // slot stops at its '=' with an empty name, so attributes after it are passed over.
    for (int i = 0; i < slots; ++i) {
      const std::string name = markup::GetAttrName(t, n, pos);
      bool had = false;
      if (name == "cx") {
        m_cx = static_cast<int32_t>(GetNumberValue(markup::GetAttrValue(t, n, pos, &had), 0));
      } else if (name == "cy") {
        m_cy = static_cast<int32_t>(GetNumberValue(markup::GetAttrValue(t, n, pos, &had), 0));
      } else if (bmp && name == "mask") {
        mask = true;
        maskValue = markup::GetAttrValue(t, n, pos, &had);
      }
    }
    // Nothing below runs for a tag the text cuts off, so it changes neither style nor position.
    if (!markup::SkipToTagEnd(t, n, pos)) return false;

    const std::string& name = tag.name;
    const bool closing = tag.closing;
    if (name == "b") {
      // A base weight of 400 gives 800, and 700 is held at 900. Tags are not counted: one closing
      // tag returns to the base weight however many opened.
      m_font.weight = closing ? m_st->baseWeight : std::min(2 * m_st->baseWeight, 900);
      Style();
    } else if (name == "i") {
      m_font.italic = !closing;
      Style();
    } else if (name == "u") {
      m_font.underline = !closing;
      Style();
    } else if (name == "s") {
      m_font.strikeOut = !closing;
      Style();
    } else if (name == "br") {
      Break(GetNumberValue(value, 1));
    } else if (name == "t") {
      Tabs(GetNumberValue(value, 1));
    } else if (name == "ct") {
      // A tag without a value, the closing one included, goes back to the default text colour.
      m_dc->SetTextColor(GetNumberValue(value, m_st->colors[TIP_COLOR_FG]));
    } else if (name == "cti") {
      const uint32_t i = GetNumberValue(value, TIP_COLOR_FG);
      // An index outside the table leaves the current colour alone.
      if (i < TIP_COLORS) m_dc->SetTextColor(m_st->colors[i]);
    } else if (name == "cb" || name == "cbi") {
      if (closing) {
        m_dc->SetBkOpaque(false);
      } else if (name == "cb") {
        m_dc->SetBkColor(GetNumberValue(value, m_st->colors[TIP_COLOR_BK_BEGIN]));
        m_dc->SetBkOpaque(true);
      } else {
        const uint32_t i = GetNumberValue(value, TIP_COLOR_BK_BEGIN);
        if (i < TIP_COLORS) {
          m_dc->SetBkColor(m_st->colors[i]);
          m_dc->SetBkOpaque(true);
        }
      }
    } else if (name == "al" || name == "al_l") {
      // BeginItem reads the alignment at a line's first item, so a change made after that item
      // shows from the next line on.
      m_align = ALIGN_LEFT;
    } else if (name == "al_c") {
      m_align = ALIGN_CENTRE;
    } else if (name == "al_r") {
      m_align = ALIGN_RIGHT;
    } else if (name == "hr") {
      Rule(present ? value : std::string());
    } else if (img) {
      // Has to run before the image call, which draws at m_x.
      BeginItem();
      Image(NamedImage(value));
    } else if (name == "ilst") {
      BeginItem();
      Image(m_dc->ImageListImage(m_measuring, m_x, m_y, GetNumberValue(value, 0)));
    } else if (icon) {
      BeginItem();
      const uint32_t id = GetNumberValue(value, 0);
      // Id 0 stands for no image and is not passed to the device.
      Image(id ? m_dc->ResIcon(m_measuring, m_x, m_y, m_lineHeight, id, m_cx, m_cy) : TIP_SIZE_WH{0, 0});
    } else if (bmp) {
      BeginItem();
      m_masked = mask;
      // A mask attribute without a value selects magenta.
      if (mask) m_maskColour = GetNumberValue(maskValue, 0xFF00FF);
      const uint32_t id = GetNumberValue(value, 0);
      Image(id ? m_dc->ResBitmap(m_measuring, m_x, m_y, m_lineHeight, id, m_masked, m_maskColour, m_cx, m_cy)
               : TIP_SIZE_WH{0, 0});
    }
    return true;
  }

  IMarkupDevice* m_dc;
  MARKUP_STATE* m_st;
  PIXEL_RECT m_rect;
  bool m_measuring;
  MARKUP_FONT m_font{};
  int32_t m_h0 = 0, m_aw = 0;
  int32_t m_x = 0, m_y = 0;
  size_t m_line = 0;
  int32_t m_lineHeight = 0;
  bool m_lineStart = true;
  Align m_align = ALIGN_LEFT;
  uint32_t m_percent = 0;
  // Runs parallel to the state's lineWidths, one entry per recorded line.
  std::vector<uint32_t> m_percents;
  int32_t m_cx = 0, m_cy = 0;
  bool m_masked = false;
  COLOR_REF m_maskColour = 0;
  int32_t m_widest = 0;
};

}  // namespace

// Measuring empties the records even for an empty text, so no lines of an earlier text remain. The
// state must not be null when measuring or when there is text to draw.
TIP_SIZE_WH DrawMarkup(IMarkupDevice* dc, MARKUP_STATE* state, const PIXEL_RECT& rect, const char* text,
                       bool measuring) {
  if (measuring) {
    state->lineWidths.clear();
    state->lineHeights.clear();
  }
  const size_t n = text ? std::strlen(text) : 0;
  if (!dc || n == 0) return TIP_SIZE_WH{0, 0};
  // A new pass for each call, so font style, alignment and position start afresh.
  CMarkupPass pass(dc, state, rect, measuring);
  return pass.Run(text, n);
}
