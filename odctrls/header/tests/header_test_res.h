// Resource ids of the header tests' dialog.
#pragma once
#define IDD_HEADER_TEST 100
#define IDC_HEADER 1001
#define IDC_TARGET 1002
