/* Resource ids of the table's windows and dialogs (gamewnd/). */
#ifndef VEKO_RES_GAMEWND_IDS_H
#define VEKO_RES_GAMEWND_IDS_H

#include "res/gamewnd/fanhelper_ids.h"

/* ---- Help window. */
#define IDS_HELP_SITE 4                 /* site address when LangRsc.ini names none */
#define IDS_HELP_LINK 13181             /* %s: the site address, as a link */
#define IDS_HELP_TEXT 13182

/* ---- Score board. */
#define IDS_SCORE_TOTAL 13151
#define IDS_SCORE_HAND 13152            /* %d: hand number */
#define IDS_SCORE_HANDS_BEFORE 13153    /* %d: hands played before joining */
#define IDS_SCORE_TIP 13206             /* %s %d: player name, total */

/* ---- Exchange and charge dialogs. */
#define IDS_EXCHANGE_MIN 13193          /* %d */
#define IDS_EXCHANGE_ROUNDED 13194      /* %d */
#define IDS_CHARGE_TABLE 13197          /* %d: TABLE_INFO word 42 */
#define IDS_CHARGE_TIMES_LEFT 13198     /* %d */
#define IDS_CHARGE_AMOUNT 13199         /* %d */
#define IDS_CHARGE_RULE 13200           /* %d %d: times, amount */
#define IDS_CHARGE_LINK 13201
#define IDS_EXCHANGE_COST 13202         /* %d */
#define IDS_EXCHANGE_BALANCE 13203      /* %d */
#define IDS_EXCHANGE_MINIMUM 13204      /* %d */
#define IDS_EXCHANGE_NOTICE 13205
#define IDS_EXCHANGE_MAX 13225          /* %d */
#include "res/gamewnd/dialog_ids.h"

/* ---- Award pop-up: IDS_AWARD_KIND_BASE + kind for kinds 2 to 7. */
#define IDS_AWARD_KIND_BASE 13210
#define IDS_AWARD_LINE 13211            /* %s %d: kind text (kinds 2-4), number */
#define IDS_AWARD_KIND2 13212
#define IDS_AWARD_KIND3 13213
#define IDS_AWARD_KIND4 13214
#define IDS_AWARD_KIND5 13215           /* %s %s: two tile names */
#define IDS_AWARD_KIND6 13216           /* %s %s */
#define IDS_AWARD_KIND7 13217           /* %s %s */
#define IDS_AWARD_NO_PICTURE 13218
#define IDS_AWARD_VALUE 13219           /* %d */

/* ---- Multiple-score choice, voice phrases, fan helper. */
#define IDS_MULTIPLE_PROMPT 13220       /* %d */
#define IDS_VOICE_IS_OFF 13234
#define IDS_VOICE_IS_ON 13235
#define IDS_FANHELPER_HINT 13237

/* ---- Prop use refused: the heading, then one line per reason bit. */
#define IDS_PROP_REASON_1 13256         /* bit 1 */
#define IDS_PROP_REASON_2 13257         /* bit 2 */
#define IDS_PROP_REASON_4 13258         /* bit 4 */
#define IDS_PROP_REASON_8 13259         /* bit 8 */
#define IDS_PROP_REASON_32 13260        /* bit 32 */
#define IDS_PROP_REASON_64 13261        /* bit 64 */
#define IDS_PROP_FAILED 13262

#endif
