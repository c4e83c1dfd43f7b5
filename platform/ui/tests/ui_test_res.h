// Ids of the user-interface tests' own resource module.
#pragma once
#define IDS_UI_TEST_TEXT 100
#define IDD_UI_TEST_LINK 101
#define IDC_UI_TEST_LINK 1001
