// The exports of a library that serves plain in-process objects, over the
// table of classes the library defines (g_objectClasses).
#include "standins/OleControl/OleControl.h"

extern const olectl::OBJECT_CLASS g_objectClasses[];
extern const size_t g_objectClassCount;

OLECTL_SERVER_EXPORTS(g_objectClasses, g_objectClassCount)
