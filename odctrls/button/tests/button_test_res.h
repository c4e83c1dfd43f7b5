// Resource ids of the button tests' dialog.
#pragma once
#define IDD_BUTTON_TEST 100
// Control ids stay below 9000, because the dialog takes a command of 9000 or more with no control
// handle as a menu choice.
#define IDC_PUSH 1001
#define IDC_DISABLED 1002
#define IDC_CHECK 1003
#define IDC_RADIO1 1004
#define IDC_RADIO2 1005
#define IDC_PLAIN_RADIO 1006
#define IDC_WRAP 1007
#define IDC_LINK 1008
#define IDC_BAR 1009
#define IDC_BLOCKS 1010
#define IDC_VERTICAL 1011
#define IDC_GRADIENT 1012
#define IDC_SPIN 1013
#define IDC_SPIN_BUDDY 1014
#define IDC_AFTER 1015
#define IDC_SPIN_H 1016
