/* One version for the program and its resource module; both version blocks
   are made from these values and must agree at start-up. A revision of 255
   marks a release (no " Beta" in the short version text). */
#ifndef VEKO_VERSION_H
#define VEKO_VERSION_H
#define VEKO_VERSION_MAJOR 1
#define VEKO_VERSION_MINOR 0
#define VEKO_VERSION_BUILD 0
#define VEKO_VERSION_REVISION 255
#define VEKO_VERSION_NUMBERS 1,0,0,255
#define VEKO_VERSION_TEXT "1.0.0.255"
#define VEKO_PRODUCT_NAME "VEKO"
/* The program's InternalName; the resource module's is this + "Resource". */
#define VEKO_INTERNAL_NAME "VEKO"
#define VEKO_SPECIAL_BUILD "0001"
#define VEKO_COMPANY_NAME "Quillmarsh"
#define VEKO_COPYRIGHT "Copyright (C) 2026 Quillmarsh"
#endif
