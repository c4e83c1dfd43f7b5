/* Resource ids of the fan helper, its tile pickers and their dialogs. */
#ifndef VEKO_RES_GAMEWND_FANHELPER_IDS_H
#define VEKO_RES_GAMEWND_FANHELPER_IDS_H

#define IDR_FANHELPER_MENU 131          /* the hand's meld menu (first submenu) */
#define IDD_TILE_PICK 160               /* the modal tile picker */
#define IDD_TILE_GROUP 161              /* the tile-group editor */

/* Meld menu commands. */
#define ID_FANHELPER_CHOW 40004
#define ID_FANHELPER_PUNG 40005
#define ID_FANHELPER_EXPOSED_KONG 40006
#define ID_FANHELPER_CONCEALED_KONG 40007

/* Tile-group editor controls. */
#define IDC_TILE_GROUP_SORT 1001
#define IDC_TILE_GROUP_MODE0 1009
#define IDC_TILE_GROUP_MODE1 1010
#define IDC_TILE_GROUP_MODE2 1011
#define IDC_TILE_GROUP_SINGLE_FIRST 1012
#define IDC_TILE_GROUP_SINGLE_LAST 1017

#endif
