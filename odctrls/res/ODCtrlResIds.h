// The pictures and cursors of the control library's resource module
// "ODCtrlRes.dll", generated at build time (tools/odskingen) and named by
// the skin file (assets/odctrls/VEKO_skn.ini). Plain defines: the generator
// (a host program) and the tests include this too.
#pragma once

// Type "QMImage".
#define IDQM_CHECK_ON 100
#define IDQM_CHECK_OFF 101
#define IDQM_RADIO_ON 102
#define IDQM_RADIO_OFF 103
#define IDQM_PUSH_IN 104
#define IDQM_PUSH_OUT 105
#define IDQM_SCROLL 120
#define IDQM_MENU_LEFT 130
#define IDQM_MENU_RIGHT 131
#define IDQM_MENU_TOP 132
#define IDQM_MENU_BOTTOM 133
#define IDQM_MENU_TOPLEFT 134
#define IDQM_MENU_TOPRIGHT 135
#define IDQM_MENU_BOTTOMLEFT 136
#define IDQM_MENU_BOTTOMRIGHT 137
#define IDQM_HEADER 140
#define IDQM_HEADER_SHADOW 141

// Type "GIF" (BMP bytes: the reader goes by the bytes, not the type).
#define IDGIF_DROP_IN 110
#define IDGIF_DROP_OUT 111

// Cursors.
#define IDCUR_LINK 200

// Sizes the controls need.
#define SKIN_SCROLL_SIZE 20  // [SBContainer] ScrollSize: the combo box's 20, cell for cell
#define SKIN_DROP_SIZE 20    // the combo box's button width and face height
#define SKIN_CHECK_SIZE 13
#define SKIN_PUSH_WIDTH 75
#define SKIN_PUSH_HEIGHT 23
#define SKIN_MENU_EDGE 2     // the menu frame's strip width
#define SKIN_HEADER_IMAGE_HEIGHT 32  // the header picture (headers are lower: tiled shows its top)
