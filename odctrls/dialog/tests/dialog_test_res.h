// Resource ids of the dialog tests' template.
#pragma once
#define IDD_SKIN_TEST 100
#define IDC_PLAIN_TEXT 1001
#define IDC_CHECK 1002
#define IDC_BAR 1003
