// Ids of the user-interface tests' own resources.
#pragma once
#define IDD_UI_TEST_LINK 101
#define IDC_UI_TEST_LINK 1001
