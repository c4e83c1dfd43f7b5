/* One version for the program and its resource module; both version blocks
   are made from these values and must agree at start-up. */
#ifndef VEKO_VERSION_H
#define VEKO_VERSION_H
#define VEKO_VERSION_MAJOR 1
#define VEKO_VERSION_MINOR 0
#define VEKO_VERSION_BUILD 0
#define VEKO_VERSION_REVISION 1
#define VEKO_VERSION_NUMBERS 1,0,0,1
#define VEKO_VERSION_TEXT "1.0.0.1"
#define VEKO_PRODUCT_NAME "VEKO"
#endif
