// Ids of the user-interface tests' own resources.
#pragma once
#define IDD_UI_TEST_LINK 101
#define IDD_UI_TEST_SKIN 102
#define IDD_UI_TEST_FRAMED 103
#define IDC_UI_TEST_LINK 1001
#define IDC_UI_TEST_BUTTON 1002
#define IDC_UI_TEST_SHAPED 1003
#define IDC_UI_TEST_DEFAULT 1004
