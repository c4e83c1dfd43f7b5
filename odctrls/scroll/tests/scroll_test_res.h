// Resource ids of the scroll tests' dialog.
#pragma once
#define IDD_SCROLL_TEST 100
#define IDC_CONTAINER 1001
#define IDC_PLAIN 1002
#define IDC_CONTENT 1003
