/* The table's dialogs: call set-up, config, exit, charge and exchange
   (templates in res/gamewnd/gamedialogs.rc), and the exchange notice's
   commands. */
#ifndef VEKO_RES_GAMEWND_DIALOG_IDS_H
#define VEKO_RES_GAMEWND_DIALOG_IDS_H

#define IDD_GAME_EXIT 114
#define IDD_CALL_SETUP 121
#define IDD_EXCHANGE 123
#define IDD_CHARGE 124
#define IDD_GAME_CONFIG 132

/* Exit: button 1 leaves (the game plays on for the user), 2 cancels. */
#define IDC_EXIT_TRUST 1
#define IDC_EXIT_SECONDS 131
#define IDC_EXIT_TEXT 1030
#define IDC_EXIT_SECONDS_LABEL 1031

/* Call set-up: the kong permission and the win restriction. */
#define IDC_CALL_KONG 1003
#define IDC_CALL_WIN_RESTRICTION 1004
#define IDC_CALL_TEXT 1005

/* Charge and exchange. */
#define IDC_EXCHANGE_AMOUNT 1008
#define IDC_EXCHANGE_AMOUNT_LABEL 1009
#define IDC_GAMEDLG_TEXT1 1015
#define IDC_GAMEDLG_TEXT2 1016
#define IDC_GAMEDLG_TEXT3 1017
#define IDC_GAMEDLG_TEXT4 1019
#define IDC_GAMEDLG_LINK 1020

/* Config: the sound scheme, the listen mode's two radio buttons, the prop
   tips and animations. */
#define IDC_CONFIG_SCHEME 1021
#define IDC_CONFIG_LISTEN_OWN 1022
#define IDC_CONFIG_LISTEN_MINE 1023
#define IDC_CONFIG_SCHEME_LABEL 1024
#define IDC_CONFIG_LISTEN_GROUP 1025
#define IDC_CONFIG_PROPS_GROUP 1026
#define IDC_CONFIG_ITEM_TIP 1027
#define IDC_CONFIG_FLASH 1028

/* The exchange notice's buttons. */
#define ID_EXCHANGE_PAGE1 188
#define ID_EXCHANGE_DIALOG 189
#define ID_EXCHANGE_PAGE2 190

#endif
