/*
 * Load takes a binding from untried to bound or failed, and Free takes it back to untried. Both
 * change the module handle and export table under the lock, while the state is also read without
 * it.
 */
#include "platform/draw/LibraryBinding.h"

#include <cstring>

#include "base/LogFile.h"
#include "platform/draw/QMPath.h"

int CLibraryBinding::Load() {
  const int state = m_state.load();
  if (state != BIND_UNTRIED) return state == BIND_BOUND;
  std::lock_guard<std::mutex> hold(m_lock);
  if (m_state.load() != BIND_UNTRIED) return m_state.load() == BIND_BOUND;
  char path[MAX_PATH];
  const size_t nameLength = std::strlen(m_pszName);
  HMODULE module = nullptr;
  // The strict test leaves room for the backslash and the terminator: 250 + 1 + 8 is 259 of 260.
  if (QMGetModuleDir(path) && std::strlen(path) + 1 + nameLength < MAX_PATH) {
    std::strcat(path, "\\");
    std::strcat(path, m_pszName);
    module = LoadLibraryA(path);
  }
  if (!module) {
    g_LogFile.Log("【CLibraryBinding】无法载入%s", m_pszName);
    m_state = BIND_FAILED;
    return 0;
  }
  for (int i = 0; i < m_nCount && i < BIND_MAX_EXPORTS; ++i) {
    m_procs[i] = GetProcAddress(module, m_pExports[i]);
    if (!m_procs[i] && i < m_nRequired) {
      g_LogFile.Log("【CLibraryBinding】%s缺少导出函数%s", m_pszName, m_pExports[i]);
      std::memset(m_procs, 0, sizeof m_procs);
      FreeLibrary(module);
      m_state = BIND_FAILED;
      return 0;
    }
  }
  m_hModule = module;
  // Stored last, so that an unlocked reader who sees it finds the table filled.
  m_state = BIND_BOUND;
  return 1;
}

void CLibraryBinding::Free() {
  std::lock_guard<std::mutex> hold(m_lock);
  if (m_hModule) FreeLibrary(m_hModule);
  m_hModule = nullptr;
  std::memset(m_procs, 0, sizeof m_procs);
  m_state = BIND_UNTRIED;
}
