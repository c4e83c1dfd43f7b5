// Two controls that pose as the advert control without knowing its
// handshake: one answers the question wrongly, one has no answer at all.
// Both report what they were handed through the advert control's state ids.
#pragma once

#include <windows.h>

// {3A3FDBFC-55E7-4893-ABFE-A78FAECDBF8A}
static const CLSID CLSID_AdImpostorWrong = {0x3a3fdbfc, 0x55e7, 0x4893, {0xab, 0xfe, 0xa7, 0x8f, 0xae, 0xcd, 0xbf, 0x8a}};
// {3A3FDBFC-55E7-4893-ABFE-A78FAECDBF8B}
static const CLSID CLSID_AdImpostorMute = {0x3a3fdbfc, 0x55e7, 0x4893, {0xab, 0xfe, 0xa7, 0x8f, 0xae, 0xcd, 0xbf, 0x8b}};
