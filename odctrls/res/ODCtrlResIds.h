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

// The spin button's arrows (keyed in magenta), in and out.
#define IDQM_SPIN_UP_IN 140
#define IDQM_SPIN_UP_OUT 141
#define IDQM_SPIN_DOWN_IN 142
#define IDQM_SPIN_DOWN_OUT 143
#define IDQM_SPIN_LEFT_IN 144
#define IDQM_SPIN_LEFT_OUT 145
#define IDQM_SPIN_RIGHT_IN 146
#define IDQM_SPIN_RIGHT_OUT 147

// The progress bar's background, bar and block (two rows: normal, hovered),
// horizontal and vertical; the static control's background.
#define IDQM_PROGRESS_BK 150
#define IDQM_PROGRESS_BAR 151
#define IDQM_PROGRESS_BLOCK 152
#define IDQM_PROGRESS_VBK 153
#define IDQM_PROGRESS_VBAR 154
#define IDQM_PROGRESS_VBLOCK 155
#define IDQM_STATIC_BK 156

// The dialog's caption: title start, centre and end (two rows: active,
// inactive), the system-menu icon (two rows), and the minimise, maximise,
// close and restore buttons (four rows: normal, hover, pressed, inactive).
#define IDQM_TITLE_START 160
#define IDQM_TITLE_CENTER 161
#define IDQM_TITLE_END 162
#define IDQM_TITLE_SYSMENU 163
#define IDQM_TITLE_MIN 164
#define IDQM_TITLE_MAX 165
#define IDQM_TITLE_CLOSE 166
#define IDQM_TITLE_RESTORE 167
// The dialog's frame with a caption (edges) and without one (borders), in
// the frame's order: left, right, top, bottom, corners.
#define IDQM_EDGE_LEFT 170
#define IDQM_EDGE_RIGHT 171
#define IDQM_EDGE_TOP 172
#define IDQM_EDGE_BOTTOM 173
#define IDQM_EDGE_TOPLEFT 174
#define IDQM_EDGE_TOPRIGHT 175
#define IDQM_EDGE_BOTTOMLEFT 176
#define IDQM_EDGE_BOTTOMRIGHT 177
#define IDQM_BORDER_LEFT 178
#define IDQM_BORDER_RIGHT 179
#define IDQM_BORDER_TOP 180
#define IDQM_BORDER_BOTTOM 181
#define IDQM_BORDER_TOPLEFT 182
#define IDQM_BORDER_TOPRIGHT 183
#define IDQM_BORDER_BOTTOMLEFT 184
#define IDQM_BORDER_BOTTOMRIGHT 185
// The message dialog's icons.
#define IDQM_MSG_WARNING 190
#define IDQM_MSG_INFORMATION 191
#define IDQM_MSG_QUESTION 192
#define IDQM_MSG_STOP 193

// The wait and message dialogs' templates and their parts.
#define IDD_OD_WAIT 300
#define IDD_OD_MSG 301
#define IDC_OD_IMAGE 1001
#define IDC_OD_TEXT 1002
#define IDC_OD_PROGRESS 1003

#define SKIN_SPIN_ARROW 9     // the arrows' base
#define SKIN_CAPTION_HEIGHT 26
#define SKIN_CAPTION_BUTTON_W 20
#define SKIN_CAPTION_BUTTON_H 18
#define SKIN_SYSMENU_SIZE 16
#define SKIN_EDGE 3           // the captioned frame's width
#define SKIN_MSG_ICON 32

// The message dialog's captions for the buttons its template lacks.
#define IDS_OD_ABORT 310
#define IDS_OD_RETRY 311
#define IDS_OD_IGNORE 312
