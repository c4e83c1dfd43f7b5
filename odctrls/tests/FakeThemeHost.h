// A theme host for the tests: modules are names in a set, loads and frees
// are counted, messages are recorded instead of shown.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "odctrls/ThemeCore.h"

class FakeThemeHost : public IThemeHost {
 public:
  std::set<std::string> modules;  // paths that load
  std::vector<std::string> loads;  // every path asked for
  std::vector<std::string> messages;
  int live = 0;
  int frees = 0;
  std::string programFolder = "C:\\Program\\";

  void* LoadResourceModule(const char* path) override {
    loads.push_back(path);
    if (!modules.count(path)) return nullptr;
    ++live;
    return reinterpret_cast<void*>(static_cast<uintptr_t>(loads.size()));
  }
  void FreeResourceModule(void* module) override {
    if (module) {
      --live;
      ++frees;
    }
  }
  void ShowMessage(const char* text) override { messages.push_back(text); }
  std::string ProgramFolder() override { return programFolder; }
};
