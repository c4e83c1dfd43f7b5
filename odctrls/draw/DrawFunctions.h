// Small drawing functions of the control library.
#pragma once

#include <windows.h>

class CDC;

// Draws a bitmap into a rectangle: mode 3 tiled from the top-left corner,
// each tile cut at the right and bottom edges; mode 1 unscaled at the
// top-left corner, cut to the rectangle; any other mode stretched.
void DrawBitmapRect(CDC* dc, const RECT* rect, HBITMAP bitmap, int mode);
void DrawBitmapRect(HDC dc, const RECT* rect, HBITMAP bitmap, int mode);

// The program's own instance, fetched once from the class library.
HINSTANCE GetResourceModule();
