// The platform's three ActiveX controls as their hosts and the controls
// themselves know them: class ids, dispatch ids, and the advert control's
// handshake. The hosts are CQMChatEx, CQMAvatar and CQMAdCtrl; the
// controls are served by "QMChatEx.dll", "QMAvatar.ocx" and "QMAdCtrl.ocx".
//
// References (VT_BYREF | VT_I4) that carry a buffer or a handle point into
// the caller's memory: the controls are in-process servers only.
#pragma once

#include <windows.h>

#include <cstdint>

// {337D2A92-C411-4BCD-A660-D0DAE9C4C93B}
static const CLSID CLSID_QMChatEx = {0x337d2a92, 0xc411, 0x4bcd, {0xa6, 0x60, 0xd0, 0xda, 0xe9, 0xc4, 0xc9, 0x3b}};
// {2619B07C-8023-489C-AA69-8312DCDA07B8}
static const CLSID CLSID_QMAvatar = {0x2619b07c, 0x8023, 0x489c, {0xaa, 0x69, 0x83, 0x12, 0xdc, 0xda, 0x07, 0xb8}};
// {578AAAF9-7E39-414E-9285-004B20418CDB}
static const CLSID CLSID_QMAdCtrl = {0x578aaaf9, 0x7e39, 0x414e, {0x92, 0x85, 0x00, 0x4b, 0x20, 0x41, 0x8c, 0xdb}};

#define CHATEX_FILE_NAME "QMChatEx.dll"
#define AVATAR_FILE_NAME "QMAvatar.ocx"
#define ADCTRL_FILE_NAME "QMAdCtrl.ocx"

// The chat control. Pointers travel as I4: 47 and 49 get the addresses of
// a row and of the column description (ChatListRows.h lays them out).
enum ChatExDispid : DISPID {
  CHATEX_PROPERTY18 = 18,       // put BSTR
  CHATEX_PROPERTY19 = 19,       // put I2
  CHATEX_METHOD35 = 35,         // () -> BOOL
  CHATEX_METHOD41 = 41,         // ()
  CHATEX_GET_LIST_WINDOW = 44,  // () -> I4 the user list's list-view window
  CHATEX_METHOD47 = 47,         // (I4 row, I4 row size, BSTR text, BSTR, BSTR, I4 value, I4) -> BOOL
  CHATEX_METHOD49 = 49,         // (I4 description, I4 row size) -> BOOL
  CHATEX_METHOD50 = 50,         // (I2) -> BOOL
  CHATEX_METHOD53 = 53,         // ()
  CHATEX_CAN_CLOSE = 56,        // () -> BOOL: the main window may close
  CHATEX_METHOD57 = 57,         // (BOOL)
  CHATEX_UPDATE_ROW = 64,       // (BSTR user id, I4 value) -> I4
  CHATEX_SET_USER_VALUE = 66,   // (BSTR user id, I4 value) -> I4
  CHATEX_METHOD70 = 70,         // (BOOL)
  CHATEX_ADD_TEXT = 75,         // (BSTR line)
};
// The command the chat control sends its container when it wants the
// table's players in its list.
const int CHATEX_ASK_FOR_LIST = -100;

// The avatar control. Every member answers an I4.
enum AvatarDispid : DISPID {
  AVATAR_METHOD1 = 1,          // (PI2)
  AVATAR_SET_TITLE = 8,        // (PI4 the title's char buffer, I4 its size)
  AVATAR_SET_STATE_ICON = 10,  // (I2 x, I2 y, I2 width, I2 height, PI4 the icon's HBITMAP, or a null reference)
  AVATAR_METHOD12 = 12,        // (I4)
  AVATAR_SET_VALUE = 14,       // (I4)
  AVATAR_METHOD20 = 20,        // (I4)
  AVATAR_DRAW = 23,            // (I4 hdc, x, y, picture x, picture y, width, height, 0, 0)
};

// The avatar picture's size.
const int AVATAR_PICTURE_WIDTH = 150;
const int AVATAR_PICTURE_HEIGHT = 190;

// The advert control.
enum AdCtrlDispid : DISPID {
  ADCTRL_METHOD3 = 3,     // (I4 value)
  ADCTRL_METHOD5 = 5,     // (I4 owner window)
  ADCTRL_METHOD7 = 7,     // (I4 the handshake's date value)
  ADCTRL_METHOD8 = 8,     // (I4 the handshake's question) -> I4 the answer
  ADCTRL_SHOW_AD = 9,     // (I4 number, BSTR address, BSTR, BSTR, I4, I4)
  ADCTRL_METHOD10 = 10,   // (I4 number, BSTR address, I4, I4, I4 milliseconds)
  ADCTRL_METHOD11 = 11,   // (I4 number, BSTR address, I4, I4 window, I4 x, I4 y, I4 milliseconds, I4 flag)
  ADCTRL_METHOD12 = 12,   // (I4 number, BSTR address, I4 x, I4 y, I4, I4 milliseconds, I4 flag)
};

// The first version of "QMAdCtrl.ocx" that shows the result window's page.
#define ADCTRL_PAGE_VERSION "2.2.0.0"

// The handshake that proves the advert control is the platform's own: the
// host hands it the date value of its local date, then asks with a tick
// count; only the two sides compute the answer.
inline uint32_t AdHandshakeDate(unsigned year, unsigned month, unsigned day) {
  const uint32_t ymd = uint32_t(year) * 10000u + uint32_t(month) * 100u + uint32_t(day);
  return (ymd * 0x0019660Du + 0x3C6EF35Fu) ^ 0xA5C3E1F7u;
}

inline uint32_t AdHandshakeAnswer(uint32_t tick, uint32_t date) {
  uint32_t x = tick ^ (date * 0x9E3779B1u) ^ 0x7F4A7C15u;
  x ^= x >> 16;
  x *= 0x85EBCA6Bu;
  x ^= x >> 13;
  x *= 0xC2B2AE35u;
  x ^= x >> 16;
  return x;
}
