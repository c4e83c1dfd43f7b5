/* Resource ids of the game client core (client/, app/): the application's
   start-up, the main frame, its buttons, handlers and seats. */
#ifndef VEKO_RES_APP_IDS_H
#define VEKO_RES_APP_IDS_H

/* ---- Start-up and leaving. */
#define IDS_SOCKET_INIT_FAILED 1
#define IDS_ABOUT_MENU 2                /* system-menu item; empty: no item */
#define IDS_CONFIRM_EXIT 3
#define IDS_NO_LAUNCH_INFO 5
#define IDS_MAIN_TITLE 100
#define IDR_TABLE_KEYS 116              /* the table window's keys (res/app/keys.rc) */
#define IDS_CONFIRM_LEAVE_HAND 13102    /* before the exit dialog */
#define IDS_CANNOT_LEAVE 13209          /* leaving without the auto-play right */

/* ---- The program's own string table (VEKO.exe). */
#define IDS_APP_PRODUCT 57344           /* the application title, "VEKO" */
#define IDS_APP_READY 57345

/* ---- Chat column title, caption and the information panel. */
#define IDS_CHAT_COL_SCORE 101          /* fourth column with the score column */
#define IDS_CAPTION 13117               /* %s %s %s: version, second user text, user id */
#define IDS_CAPTION_LOOKON 13118        /* %s %s %s */
#define IDS_INFO_NUMBERS 13140          /* %d %d: TABLE_INFO words 36 and 37 */
#define IDS_INFO_SPECIAL_RULES 13141
#define IDS_INFO_FREE_WIN 13142
#define IDS_INFO_STANDARD_RULES 13143

/* ---- Buttons, chat lines and requests. */
#define IDS_SNAPSHOT_SAVED 13105        /* %s: file name */
#define IDS_TIP_ANIMATE_OFF 13119
#define IDS_TIP_WATCHABLE_OFF 13120
#define IDS_TIP_SOUND_OFF 13121
#define IDS_TIP_ANIMATE_ON 13127
#define IDS_TIP_WATCHABLE_ON 13128
#define IDS_TIP_SOUND_ON 13129
#define IDS_EXTRA_TIME_GIVEN 13156      /* %s %s %d: display name, user id, seconds */
#define IDS_EXTRA_TIME_LEFT 13157       /* %d: requests left */
#define IDS_AUTOPLAY_NOT_ALLOWED 13210
#define IDS_SCORE_BOARD_TITLE 13233     /* title of the window the score button brings up */
#define IDS_AUTOPLAY_RESUME 13263       /* on joining a running hand in auto-play */

/* ---- Exchange, charge and money (platform messages the game handles). */
#define IDS_EXCHANGE_DONE 13162         /* %s %d %d: user id, money, second balance */
#define IDS_CHARGE_DONE 13163           /* %s %d %d %d: user id, money, count, limit */
#define IDS_EXCHANGE_FAILED 13164       /* status 0 */
#define IDS_EXCHANGE_OVER_LIMIT 13165   /* %d: amount; status 4 */
#define IDS_EXCHANGE_BUSY 13166         /* status 5 */
#define IDS_EXCHANGE_ERROR 13167        /* other status */
#define IDS_CHARGE_FAILED 13168         /* status 1 and unknown ones */
#define IDS_CHARGE_NO_MONEY 13170       /* status 2 */
#define IDS_CHARGE_NO_TIMES 13171       /* status 3 */
#define IDS_CHARGE_IN_HAND 13172        /* status 4 */
#define IDS_CHARGE_BUSY 13173           /* status 11 */
#define IDS_CHARGE_NO_BALANCE 13175     /* status 5 */
#define IDS_MONEY_CHANGED 13191         /* %s %d: user id, money */

/* ---- Seat painting: banker count-down and multiplier. */
#define IDS_BANKER_COUNT 13228
#define IDS_BANKER_FONT 13229
#define IDS_MULTIPLIER 13230            /* %d */
#define IDS_MULTIPLIER_FONT 13231
#define IDS_MULTIPLIER_FONT_9X 13232    /* on Windows 95/98; also the prop windows' text face */

/* ---- Button tips: IDS_BUTTON_TIP_BASE + button index for buttons 3 to 16
   (not 10), with the on/off forms of the toggles and the auto-play button. */
#define IDS_BUTTON_TIP_BASE 13235
#define IDS_TIP_SNAPSHOT 13238
#define IDS_TIP_HELP 13239
#define IDS_TIP_MINIMIZE 13240
#define IDS_TIP_CLOSE 13241
#define IDS_TIP_ANIMATE 13242           /* animations on */
#define IDS_TIP_WATCHABLE 13243         /* watching allowed */
#define IDS_TIP_SOUND 13244             /* sound on */
#define IDS_TIP_EXCHANGE 13246
#define IDS_TIP_EXTRA_TIME 13247
#define IDS_TIP_VOICE 13248
#define IDS_TIP_AUTOPLAY 13249          /* not in auto-play */
#define IDS_TIP_SCORE_BOARD 13250
#define IDS_TIP_CONFIG 13251
#define IDS_TIP_ANIMATE_IS_OFF 13252
#define IDS_TIP_WATCHABLE_IS_OFF 13253
#define IDS_TIP_SOUND_IS_OFF 13254
#define IDS_TIP_AUTOPLAY_ON 13255       /* in auto-play */

#endif
