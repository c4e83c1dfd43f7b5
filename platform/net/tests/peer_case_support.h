// What the client programs of the peer's scenarios share: the ports and
// variant the driver passes, resource strings, the message boxes this
// thread shows (each read and answered by a timer of the thread), and the
// message pump. Each program defines its own application object.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "framework/afxwin.h"

// VEKO_PEER_PORTS, comma-separated.
std::vector<UINT> PeerPorts();
// VEKO_PEER_VARIANT, or empty.
std::string PeerVariant();
// An environment value, or def.
std::string PeerEnv(const char* name, const char* def = "");
std::string ResString(UINT id);

// Texts of the boxes shown so far, and the buttons to press (0 the first;
// the first button when the list is empty).
extern std::vector<std::string> g_boxes;
extern std::deque<int> g_presses;

// Runs the message pump until done() or ms have passed; true when done.
bool PumpUntil(const std::function<bool()>& done, DWORD ms);
void PumpFor(DWORD ms);
