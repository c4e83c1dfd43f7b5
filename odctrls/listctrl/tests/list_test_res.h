// Resource ids of the list tests' dialog.
#pragma once
#define IDD_LIST_TEST 100
#define IDC_CONTAINER 1001
#define IDC_TREE 1002
#define IDC_FLAT 1003
#define IDC_OTHER 1004
