// Internal to the library: handle maps and per-thread state.
#pragma once

#include <mutex>
#include <unordered_map>
#include <vector>

#include "framework/afxwin.h"

inline void AfxSetTempHandle(CWnd* p, HWND h) { p->m_hWnd = h; }
inline void AfxSetTempHandle(CDC* p, HDC h) { p->m_hDC = p->m_hAttribDC = h; }
inline void AfxSetTempHandle(CGdiObject* p, HGDIOBJ h) { p->m_hObject = h; }
inline void AfxSetTempHandle(CMenu* p, HMENU h) { p->m_hMenu = h; }

// Maps handles to the wrappers attached to them (permanent, shared by all
// threads) and to temporary wrappers made for handles without one (one set
// per thread, freed by DeleteTemp).
template <class H, class T>
class AfxHandleMap {
 public:
  // The attached wrapper, or a new temporary one; NULL for NULL.
  T* FromHandle(H h) {
    if (!h) return NULL;
    if (T* p = LookupPermanent(h)) return p;
    auto& temp = Temp().map;
    auto it = temp.find(h);
    if (it != temp.end()) return it->second;
    T* p = new T;
    AfxSetTempHandle(p, h);
    temp[h] = p;
    return p;
  }
  T* LookupPermanent(H h) {
    std::lock_guard<std::mutex> guard(m_lock);
    auto it = m_permanent.find(h);
    return it == m_permanent.end() ? NULL : it->second;
  }
  T* LookupTemporary(H h) {
    auto& temp = Temp().map;
    auto it = temp.find(h);
    return it == temp.end() ? NULL : it->second;
  }
  void SetPermanent(H h, T* p) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_permanent[h] = p;
  }
  // Forgets h, when it still maps to p.
  void RemoveHandle(H h, T* p) {
    {
      std::lock_guard<std::mutex> guard(m_lock);
      auto it = m_permanent.find(h);
      if (it != m_permanent.end() && it->second == p) m_permanent.erase(it);
    }
    auto& temp = Temp().map;
    auto it = temp.find(h);
    if (it != temp.end() && it->second == p) temp.erase(it);
  }
  void DeleteTemp() { Temp().Clear(); }

  // The one map of its kind; never destroyed, so that wrappers destroyed at
  // process exit can still look themselves up.
  static AfxHandleMap& Get() {
    static AfxHandleMap* map = new AfxHandleMap;
    return *map;
  }

 private:
  struct TempMap {
    std::unordered_map<H, T*> map;
    void Clear() {
      std::unordered_map<H, T*> old;
      old.swap(map);
      for (auto& kv : old) {
        AfxSetTempHandle(kv.second, NULL);
        delete kv.second;
      }
    }
    ~TempMap() { Clear(); }
  };
  static TempMap& Temp() {
    static thread_local TempMap temp;
    return temp;
  }

  std::mutex m_lock;
  std::unordered_map<H, T*> m_permanent;
};

typedef AfxHandleMap<HWND, CWnd> AfxWndMap;
typedef AfxHandleMap<HDC, CDC> AfxDCMap;
typedef AfxHandleMap<HGDIOBJ, CGdiObject> AfxGdiMap;
typedef AfxHandleMap<HMENU, CMenu> AfxMenuMap;

// State of the message being handled on this thread (for Default()).
struct AfxThreadState {
  MSG lastSentMsg = {};
  CWnd* pWndInit = NULL;  // the object the creation hook attaches next
  HHOOK hHookCreate = NULL;
  CWinThread* pThread = NULL;
};
AfxThreadState* AfxGetThreadState();

// Logs an exception that reached a library boundary.
void AfxLogException(const char* where, const char* what);

// The library's default window classes, registered on first use.
LPCSTR AfxDefaultWndClass();
LPCSTR AfxDefaultFrameClass();
void AfxWndCleanup(CWnd* pWnd, HWND hWnd);
