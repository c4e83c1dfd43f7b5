// Ids of the dialog tests' resource module.
#pragma once

// Numbers the resources that the dialog tests look up; the three radio ids are consecutive, so
// that they can be passed as a range and looped over.
#define IDD_TEST_FORM 200
#define IDD_TEST_PANEL 201
#define IDC_NAME 1001
#define IDC_AMOUNT 1002
#define IDC_CHECK 1003
#define IDC_RADIO_FIRST 1004
#define IDC_RADIO_SECOND 1005
#define IDC_RADIO_THIRD 1006
#define IDC_DRAWN 1010
#define IDC_LIST 1020
#define IDC_COMBO 1021
#define IDS_MODULE_TEXT 300
#define IDB_MODULE_PICTURE 400
#define IDR_MODULE_DATA 500
#define IDR_MODULE_KEYS 600
#define ID_MODULE_COMMAND 700
