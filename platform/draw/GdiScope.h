// Scoped holders of the temporary GDI objects the drawing helpers make, so
// that every path out of a helper deletes them.
#pragma once

#include <windows.h>

namespace draw_detail {

// A memory DC; the object it first held is put back before it is deleted.
class MemoryDC {
 public:
  explicit MemoryDC(HDC like) : m_dc(CreateCompatibleDC(like)), m_old(nullptr) {}
  ~MemoryDC() {
    if (m_dc) {
      if (m_old) SelectObject(m_dc, m_old);
      DeleteDC(m_dc);
    }
  }
  MemoryDC(const MemoryDC&) = delete;
  MemoryDC& operator=(const MemoryDC&) = delete;
  bool Select(HGDIOBJ object) {
    if (!m_dc || !object) return false;
    HGDIOBJ old = SelectObject(m_dc, object);
    if (!m_old) m_old = old;
    return old != nullptr;
  }
  HDC get() const { return m_dc; }

 private:
  HDC m_dc;
  HGDIOBJ m_old;
};

// A GDI object deleted at scope end.
class GdiObject {
 public:
  explicit GdiObject(HGDIOBJ o = nullptr) : m_o(o) {}
  ~GdiObject() {
    if (m_o) DeleteObject(m_o);
  }
  GdiObject(const GdiObject&) = delete;
  GdiObject& operator=(const GdiObject&) = delete;
  HGDIOBJ get() const { return m_o; }
  HGDIOBJ release() {
    HGDIOBJ o = m_o;
    m_o = nullptr;
    return o;
  }

 private:
  HGDIOBJ m_o;
};

class ScreenDC {
 public:
  ScreenDC() : m_dc(GetDC(nullptr)) {}
  ~ScreenDC() {
    if (m_dc) ReleaseDC(nullptr, m_dc);
  }
  ScreenDC(const ScreenDC&) = delete;
  ScreenDC& operator=(const ScreenDC&) = delete;
  HDC get() const { return m_dc; }

 private:
  HDC m_dc;
};

}  // namespace draw_detail
