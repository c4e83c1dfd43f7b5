// Scoped holders of the temporary GDI objects the drawing helpers make, so
// that every path out of a helper deletes them.
#pragma once

#include <windows.h>

// A memory DC; the object it first held is put back before it is deleted.
class CScopedMemoryDC {
 public:
  explicit CScopedMemoryDC(HDC like) : m_dc(CreateCompatibleDC(like)), m_old(nullptr) {}
  ~CScopedMemoryDC() {
    if (m_dc) {
      if (m_old) SelectObject(m_dc, m_old);
      DeleteDC(m_dc);
    }
  }
  CScopedMemoryDC(const CScopedMemoryDC&) = delete;
  CScopedMemoryDC& operator=(const CScopedMemoryDC&) = delete;
  bool Select(HGDIOBJ object) {
    if (!m_dc || !object) return false;
    HGDIOBJ old = SelectObject(m_dc, object);
    if (!m_old) m_old = old;
    return old != nullptr;
  }
  HDC GetSafeHdc() const { return m_dc; }

 private:
  HDC m_dc;
  HGDIOBJ m_old;
};

// A GDI object deleted at scope end.
class CScopedGdiObject {
 public:
  explicit CScopedGdiObject(HGDIOBJ o = nullptr) : m_o(o) {}
  ~CScopedGdiObject() {
    if (m_o) DeleteObject(m_o);
  }
  CScopedGdiObject(const CScopedGdiObject&) = delete;
  CScopedGdiObject& operator=(const CScopedGdiObject&) = delete;
  HGDIOBJ GetSafeHandle() const { return m_o; }
  HGDIOBJ Detach() {
    HGDIOBJ o = m_o;
    m_o = nullptr;
    return o;
  }

 private:
  HGDIOBJ m_o;
};

class CScopedScreenDC {
 public:
  CScopedScreenDC() : m_dc(GetDC(nullptr)) {}
  ~CScopedScreenDC() {
    if (m_dc) ReleaseDC(nullptr, m_dc);
  }
  CScopedScreenDC(const CScopedScreenDC&) = delete;
  CScopedScreenDC& operator=(const CScopedScreenDC&) = delete;
  HDC GetSafeHdc() const { return m_dc; }

 private:
  HDC m_dc;
};

