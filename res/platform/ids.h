/* Resource ids of the platform layer (platform/): strings, dialog templates,
   controls, commands and pictures of the resource module. Plain #defines, so
   that both the code and the resource compiler read them. */
#ifndef VEKO_RES_PLATFORM_IDS_H
#define VEKO_RES_PLATFORM_IDS_H

/* ---- Connection: errors, waits and the send limit. */
#define IDS_NET_MSG_TOO_LONG 29674      /* a message above the send limit */
#define IDS_NET_CLOSED 29900            /* closed by the peer or reset */
#define IDS_NET_REFUSED 29901
#define IDS_NET_RESET 29902
#define IDS_NET_ABORTED 29903
#define IDS_NET_PROXY_CONNECT 29904     /* also a failed direct connect with a SOCKS setting */
#define IDS_NET_PROXY_HANDSHAKE 29905
#define IDS_NET_ERROR 29906             /* every other error */
#define IDS_NET_TIMED_OUT 29907
#define IDS_NET_CONNECTING 29908        /* wait dialog, before connecting */
#define IDS_NET_HOST_NOT_FOUND 29909
#define IDS_NET_KEEP_WAITING 29910      /* question of a long wait */
#define IDS_NET_CONNECTED 29913         /* wait dialog, after connecting */

/* ---- Logon and the chat control's player list. */
#define IDS_LOGON_FAILED 29914
#define IDS_LOGON_REFUSED 29915         /* reply status 4 */
#define IDS_CHAT_COL_USER 29923
#define IDS_CHAT_COL_NAME 29924
#define IDS_CHAT_COL_LEVEL 29925        /* third column, set by the table set-up */
#define IDS_CHAT_COL_MONEY 29926        /* fourth column without the score column */
#define IDS_CHAT_COL_STATE 29927

/* ---- Platform messages. */
#define IDS_ERR_KICKED 29917            /* PM_ERROR status 2 */
#define IDS_ERR_LOGGED_ELSEWHERE 29918  /* PM_ERROR status 4 naming the own user */
#define IDS_LOGOFF_REASON 29919         /* %s: the reason text */
#define IDS_ERR_SERVER_TEXT 29920       /* %s: PM_ERROR status 1 */
#define IDS_ERR_NOTICE 29921            /* %s: PM_ERROR status 8 */
#define IDS_ERR_UNKNOWN 29922
#define IDS_USER_DROPPED 29929          /* %s: user name */
#define IDS_USER_RETURNED 29930         /* %s: user name */
#define IDS_SESSION_CLOSE 29934
#define IDS_ERR_USER_KICKED 29935       /* %s: PM_ERROR status 4 naming another user */
#define IDS_AUTOPLAY_REFUSED 29940
#define IDS_AUTOPLAY_NO_TIMES 29941
#define IDS_AUTOPLAY_LIMIT 29942        /* %d: times allowed */
#define IDS_AUTOPLAY_ON 29943           /* %d %d: times used, times allowed */
#define IDS_EXIT_REFUSED 29944
#define IDS_SCORE_LIST 29945            /* heading; rows "[%s] : %d\n" follow */
#define IDS_AUTOPLAY_TIMEOUT 29946      /* %d %d */
#define IDS_AUTOPLAY_OFF 29947          /* %d %d */

/* ---- Resource module, code page, skinned dialogs. */
#define IDS_LOCAL_CODE_PAGE 29936       /* the local code page; empty: no code-page library */
#define IDS_TITLE_FONT 29931            /* default face of skinned dialog titles */
#define IDS_ABOUT_TITLE 29933           /* %s: product name */

/* ---- Message boxes: button captions, templates and controls. */
#define IDS_BTN_OK 29700
#define IDS_BTN_ABORT 29701
#define IDS_BTN_RETRY 29702
#define IDS_BTN_IGNORE 29703
#define IDS_BTN_YES 29704
#define IDS_BTN_NO 29705
#define IDS_BTN_CANCEL 29706

#define IDD_QM_MSGBOX 29810             /* plain box */
#define IDD_QM_SKIN_MSGBOX 29733        /* skinned box, skin name "MsgBox" */
#define IDC_MSGBOX_TEXT 29811
#define IDC_MSGBOX_ICON 29812
#define IDC_MSGBOX_COUNTDOWN 29813
#define IDC_MSGBOX_BUTTON1 29714
#define IDC_MSGBOX_BUTTON2 29715
#define IDC_MSGBOX_BUTTON3 29716
#define IDC_MSGBOX_REPLY1 29852
#define IDC_MSGBOX_REPLY2 29853

/* ---- Wait and About dialogs. */
#define IDD_QM_WAIT 29800
#define IDD_QM_SKIN_WAIT 29734          /* skin name "Wait" */
#define IDC_WAIT_ICON 29802
#define IDC_WAIT_TEXT 29803
#define IDC_WAIT_CANCEL 29804
#define IDD_QM_ABOUT 29891              /* skin name "About" */
#define IDC_ABOUT_TEXT1 29891
#define IDC_ABOUT_TEXT2 29892
#define IDC_ABOUT_ICON 29893

/* ---- Tip window: template, browser control, frame pictures. */
#define IDD_QM_TIP 29663
#define IDC_TIP_BROWSER 101             /* created at run time */
#define IDB_TIP_TOPLEFT 29664
#define IDB_TIP_TOP 29665
#define IDB_TIP_TOPRIGHT 29666
#define IDB_TIP_LEFT 29667
#define IDB_TIP_RIGHT 29668
#define IDB_TIP_BOTTOMLEFT 29669
#define IDB_TIP_BOTTOM 29670
#define IDB_TIP_BOTTOMRIGHT 29671
#define IDB_TIP_BACK 29672
#define IDB_TIP_CLOSE 29673             /* four cells: normal, hover, pressed, unused */

/* ---- The About box's icon group (made at build time by tools/dlggen). */
#define IDI_VEKO_ABOUT 122

/* ---- Caption buttons of skinned dialogs (commands). */
#define ID_QM_CAPTION_CLOSE 29735
#define ID_QM_CAPTION_MAXIMIZE 29754

/* ---- Avatar state icons and the hand cursor (custom type "HANDCURSOR"). */
#define IDB_STATE_READY 29708           /* state bit 0x2 */
#define IDB_STATE_DROPPED 29709         /* state bit 0x4 */
#define IDR_HANDCURSOR 29710            /* made at build time by tools/dlggen */
#define IDB_STATE_AUTOPLAY 29712        /* state bits 0x10, 0x20 */
#define IDB_STATE_LEFT 29713            /* state bit 0x40 */

/* ---- The chat control's child-window id in the main frame. */
#define IDC_CHAT_CONTROL 29741

#endif
