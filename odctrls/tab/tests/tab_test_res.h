// Resource ids of the tab tests' dialog.
#pragma once
#define IDD_TAB_TEST 100
#define IDC_TABS 1001
#define IDC_SIDE_TABS 1002
