/* Fan names: string IDS_FAN_BASE + fan slot, for every filled slot (0 to 100
   and 111 to 113). Slots 101 to 110 and 114 to 127 have no name; their
   numbers hold other strings (13102, 13103, 13105, 13117 ... 13127). */
#ifndef VEKO_RES_FANS_IDS_H
#define VEKO_RES_FANS_IDS_H

#define IDS_FAN_BASE 13000
#define IDS_FAN_POINTS 13103            /* %d: a fan line's points, a fan total */

#endif
