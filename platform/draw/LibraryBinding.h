// A companion library bound once per process from the program's own folder
// (never from the current folder by search order): the first use loads it
// and looks up its exports under the binding's lock. Bindings are
// function-local statics, made once and thread-safely at their first use, so
// the lock exists before anyone takes it. A failed load or a missing required
// export is remembered, and the library is never tried again.
#pragma once

#include <windows.h>

#include <atomic>
#include <mutex>

class CLibraryBinding {
 public:
  // exports: count names, the first required of them must be present.
  CLibraryBinding(const char* name, const char* const* exports, int count, int required)
      : m_pszName(name), m_pExports(exports), m_nCount(count), m_nRequired(required) {}
  CLibraryBinding(const CLibraryBinding&) = delete;
  CLibraryBinding& operator=(const CLibraryBinding&) = delete;

  // 1 when the library and its required exports are there.
  int Load();
  // Frees a bound library and forgets the outcome: a later Load tries again.
  void Free();
  // An export after a successful Load (null for an absent optional one).
  FARPROC Proc(int index) const { return index >= 0 && index < m_nCount ? m_procs[index] : nullptr; }
  template <typename Fn>
  Fn Get(int index) const {
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(Proc(index)));
  }

 private:
  enum { BIND_UNTRIED = 0, BIND_BOUND = 1, BIND_FAILED = 2, BIND_MAX_EXPORTS = 24 };
  const char* m_pszName;
  const char* const* m_pExports;
  int m_nCount;
  int m_nRequired;
  std::mutex m_lock;
  std::atomic<int> m_state{BIND_UNTRIED};
  HMODULE m_hModule = nullptr;
  FARPROC m_procs[BIND_MAX_EXPORTS] = {};
};
