/*
 * Loads a DLL from the program's own folder once and fills a table with its exports. The outcome,
 * good or bad, stays in m_state, so later calls return it without trying again.
 */
#include "platform/draw/QMLibraryBinding.h"

#include <cstring>

#include "base/LogFile.h"
#include "platform/draw/QMPath.h"

int CQMLibraryBinding::Load() {
  const int state = m_state.load();
  if (state != kUntried) return state == kBound;
  std::lock_guard<std::mutex> hold(m_lock);
  if (m_state.load() != kUntried) return m_state.load() == kBound;
  char path[MAX_PATH];
  const size_t nameLength = std::strlen(m_pszName);
  HMODULE module = nullptr;
  if (QMGetModuleDir(path) && std::strlen(path) + 1 + nameLength < MAX_PATH) {
    std::strcat(path, "\\");
    std::strcat(path, m_pszName);
    module = LoadLibraryA(path);
  }
  if (!module) {
    g_LogFile.Log("【CQMLibraryBinding】无法载入%s", m_pszName);
    m_state = kFailed;
    return 0;
  }
  for (int i = 0; i < m_nCount && i < kMaxExports; ++i) {
    m_procs[i] = GetProcAddress(module, m_pExports[i]);
    // Only the first m_nRequired exports must exist; a later one may stay null in m_procs and the
    // binding still succeeds.
    if (!m_procs[i] && i < m_nRequired) {
      g_LogFile.Log("【CQMLibraryBinding】%s缺少导出函数%s", m_pszName, m_pExports[i]);
      std::memset(m_procs, 0, sizeof m_procs);
      FreeLibrary(module);
      m_state = kFailed;
      return 0;
    }
  }
  m_hModule = module;
  m_state = kBound;
  return 1;
}
