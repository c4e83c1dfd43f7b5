// The exports of a library that serves controls, over the table of classes
// the library defines (g_serverClasses).
#include "standins/OleControl/OleControl.h"

extern const olectl::CONTROL_CLASS g_serverClasses[];
extern const size_t g_serverClassCount;

OLECTL_SERVER_EXPORTS(g_serverClasses, g_serverClassCount)
