/* The resource ids of the program and its resource module, one header per
   area. Code includes this header; .rc files include it too. */
#ifndef VEKO_RES_RESOURCE_H
#define VEKO_RES_RESOURCE_H

#include "res/platform/ids.h"
#include "res/app/ids.h"
#include "res/gamewnd/ids.h"
#include "res/fans/ids.h"

#endif
