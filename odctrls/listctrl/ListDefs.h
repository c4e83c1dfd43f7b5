// The list control's names and records that both builds share: item, row
// state, list style, column, hit-test, search and notification values, and
// the item transfer record. No Windows header.
#pragma once

#include <cstdint>

typedef intptr_t LIST_PARAM;  // the caller's value: 32 bits in the program

// Item transfer record masks.
enum : uint32_t {
  ODLVIF_TEXT = 0x1,
  ODLVIF_TEXTCOLOR = 0x2,
  ODLVIF_IMAGE = 0x4,
  ODLVIF_STATEIMAGE = 0x8,
  ODLVIF_BKCOLOR = 0x10,
  ODLVIF_EXTRAHEIGHT = 0x20,
  ODLVIF_STATE = 0x40,
  ODLVIF_PARAM = 0x80,
  ODLVIF_INDENT = 0x100,
  ODLVIF_OVERLAY = 0x200,
};

// Row state bits.
enum : uint32_t {
  ODLVIS_FOCUSED = 0x1,
  ODLVIS_SELECTED = 0x2,
  ODLVIS_BOLD = 0x4,
  ODLVIS_OWNERDRAW = 0x10,
  ODLVIS_COLLAPSED = 0x20,
  ODLVIS_EXPANDED = 0x40,
  ODLVIS_TINTLIGHT = 0x80,
  ODLVIS_TINTSTRONG = 0x100,
  ODLVIS_CONTROL = 0x63,  // the bits only the control changes
};

// List style bits (the window style's low word).
enum : uint32_t {
  ODLVS_ONESEL = 0x1,
  ODLVS_SHOWSELALWAYS = 0x2,
  ODLVS_KEEPTEXTCOLOR = 0x4,
  ODLVS_ALTROWCOLOR = 0x8,
  ODLVS_HGRID = 0x10,
  ODLVS_VGRID = 0x20,
  ODLVS_NOHEADER = 0x40,
  ODLVS_NOSORTHEADER = 0x80,
  ODLVS_DROPHIDESCOLUMN = 0x100,
  ODLVS_EDITBAND = 0x200,
  ODLVS_OWNERDRAW = 0x400,
  ODLVS_OWNERDATA = 0x800,
  ODLVS_CELLFOCUS = 0x1000,
  ODLVS_HOVERHOOK = 0x2000,
  ODLVS_TREE = 0x4000,
  ODLVS_TREELINES = 0x8000,
};

// Column flags.
enum : uint32_t {
  ODLVCF_LEFT = 0,
  ODLVCF_RIGHT = 1,
  ODLVCF_CENTER = 2,
  ODLVCF_NOTEXT = 3,
  ODLVCF_ALIGN = 3,
  ODLVCF_NOAUTOSIZE = 0x40000,
  ODLVCF_IMAGESPACE = 0x1000000,
  ODLVCF_STATEIMAGESPACE = 0x2000000,
  ODLVCF_NOFOCUS = 0x4000000,
};

// Hit-test flags.
enum : uint32_t {
  ODLVHT_NOWHERE = 0x1,
  ODLVHT_ONIMAGE = 0x2,
  ODLVHT_ONSTATEIMAGE = 0x4,
  ODLVHT_ONTEXT = 0x8,
  ODLVHT_ONEXTRA = 0x10,
  ODLVHT_ONBUTTON = 0x20,
  ODLVHT_ONEDITBAND = 0x40,
  ODLVHT_ABOVE = 0x100,
  ODLVHT_BELOW = 0x200,
  ODLVHT_TORIGHT = 0x400,
  ODLVHT_TOLEFT = 0x800,
};

// Search flags.
enum : uint32_t {
  ODLVFI_STRING = 0x1,
  ODLVFI_PARTIAL = 0x2,
  ODLVFI_IMAGE = 0x4,
  ODLVFI_STATEIMAGE = 0x8,
  ODLVFI_PARAM = 0x10,
  ODLVFI_WRAP = 0x100,
  ODLVFI_BACKWARD = 0x200,
};

// Tree navigation codes and the special node values.
enum : int {
  ODLVGN_TOP = 0,
  ODLVGN_NEXT = 1,
  ODLVGN_PREVIOUS = 2,
  ODLVGN_PARENT = 3,
  ODLVGN_CHILD = 4,
  ODLVGN_CARET = 5,
};
enum : uint32_t {
  LIST_TVI_ROOT = 0xFFFF0000u,
  LIST_TVI_FIRST = 0xFFFF0001u,
  LIST_TVI_LAST = 0xFFFF0002u,
  LIST_TVI_SORT = 0xFFFF0003u,
};

// Row values: the edit band and no row.
enum : int { LIST_EDITBAND = -1, LIST_NONE = -2 };

// Notification codes: ODLVN_FIRST - k, sent when bit k of the mask is set.
enum : int {
  ODLVN_FIRST = -2048,
  ODLVN_EXTRAPAINT = -2048,
  ODLVN_CLICK = -2049,
  ODLVN_DBLCLK = -2050,
  ODLVN_ITEMCHANGING = -2051,
  ODLVN_ITEMCHANGED = -2052,
  ODLVN_COLUMNCLICK = -2053,
  ODLVN_COLUMNCHANGED = -2054,
  ODLVN_DELETEITEM = -2055,
  ODLVN_GETDISPINFO = -2056,
  ODLVN_BEGINEDIT = -2057,
  ODLVN_ENDEDIT = -2058,
  ODLVN_KEYDOWN = -2059,
  ODLVN_DIVIDERDBLCLK = -2060,
  ODLVN_RCLICK = -2061,
  ODLVN_EDITBUTTON = -2062,
  ODLVN_CUSTOMDRAW = -2063,
  ODLVN_ITEMEXPANDING = -2064,
  ODLVN_ITEMEXPANDED = -2065,
  ODLVN_HEADERRCLICK = -2066,
  ODLVN_KILLFOCUS = -2067,
  ODLVN_LAST = -2067,
};
inline int ListNotifyBit(int code) { return ODLVN_FIRST - code; }

// The item transfer record; all fields 32 bits in the program.
struct ODLVITEM {
  uint32_t mask;
  int32_t row;
  int32_t column;
  char* text;
  int32_t textSize;
  int32_t textColor;
  int32_t image;
  int32_t stateImage;
  int32_t bkColor;
  int32_t extraHeight;
  int32_t indent;
  uint32_t state;
  LIST_PARAM lParam;
  int32_t overlay;
};

struct ODLVNODE;

// The fields of a list notification after its header (ODNMLISTVIEW without
// the window, id and code).
struct LIST_NOTIFY {
  int32_t keyOrColumn;
  int32_t x, y;
  uint32_t hitFlags;
  ODLVNODE* node;
  int32_t row;
  int32_t column;
  uint32_t value;
  LIST_PARAM lParam;
};

// The search record.
struct ODLVFINDINFO {
  uint32_t flags;
  const char* text;
  int32_t image;
  int32_t stateImage;
  LIST_PARAM lParam;
};

// A rectangle in client pixels.
struct LIST_RECT {
  int left, top, right, bottom;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
  bool Empty() const { return right <= left || bottom <= top; }
};

// The hit-test record (the point in, the rest out).
struct ODLVHITTESTINFO {
  int32_t x, y;
  uint32_t flags;
  ODLVNODE* node;
  int32_t row;
  int32_t column;
  int32_t display;
  int32_t position;
  LIST_RECT rect;
};

#if defined(_WIN32) && !defined(_WIN64)
static_assert(sizeof(ODLVITEM) == 56, "ODLVITEM is fourteen 32-bit fields");
static_assert(sizeof(LIST_NOTIFY) == 36, "ODNMLISTVIEW has nine fields after its header");
static_assert(sizeof(ODLVFINDINFO) == 20, "ODLVFINDINFO is five 32-bit fields");
#endif
