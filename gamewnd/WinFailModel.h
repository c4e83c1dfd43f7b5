// The win/fail list's paging and countdown. Portable.
#pragma once

enum { WIN_FAIL_PAGE = 3 };

class CWinFailModel {
 public:
  // A result shown with its line count and seconds (-1: no countdown).
  void Show(int lines, int seconds) {
    m_nLines = lines < 0 ? 0 : lines;
    m_nFirst = 0;
    m_nSeconds = seconds;
  }
  // The scroll bar shows with page 3 and range = the line count.
  bool NeedsScrollBar() const { return m_nLines > WIN_FAIL_PAGE; }
  void SetFirst(int line) { m_nFirst = line < 0 ? 0 : line > m_nLines ? m_nLines : line; }
  int First() const { return m_nFirst; }
  // Lines drawn from the first visible one.
  int Shown() const {
    const int n = m_nLines - m_nFirst;
    return n < WIN_FAIL_PAGE ? n : WIN_FAIL_PAGE;
  }
  // One second: true when the list hides (at 0 or below).
  bool Tick() { return --m_nSeconds <= 0; }
  bool Counting() const { return m_nSeconds != -1; }
  int Seconds() const { return m_nSeconds; }

 private:
  int m_nLines = 0, m_nFirst = 0, m_nSeconds = -1;
};
