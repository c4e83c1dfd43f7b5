// The cells of an image strip: which corner keys a cell and how one cell is
// prepared (keyed, tinted or blended) before the GDI side draws it.
#pragma once

#include <cstdint>

#include "platform/draw/SurfacePixels.h"

// RGB565 of 0x808000: the colour a strip's keying corner is judged against.
const uint16_t STRIP_KEY_REF = 0x0410;
// Whether the top-left corner (rather than the top-right) keys a cell; the
// left wins a tie.
bool StripKeyIsLeft(uint16_t topLeft, uint16_t topRight);

enum : uint32_t { CELL_KEYED = 1, CELL_TINT150 = 2, CELL_TINT220 = 4 };

// What DrawCell has to put on the device once its cell is prepared.
enum CellDraw {
  CELL_DRAW_NOTHING,     // bad cell or no surface: result 0
  CELL_DRAW_FAILED,      // the temporary surface could not be made: result 0
  CELL_DRAW_STRIP_PART,  // Draw the cell rectangle of the strip surface
  CELL_DRAW_TEMP_KEYED,  // DrawKeyed the whole temporary surface
  CELL_DRAW_TEMP,        // Draw the whole temporary surface
};

// Prepares one cell: picks and sets the strip's key, fills, keys, tints or
// blends the temporary surface as the flags ask. *cell receives the part of
// the cell rectangle that lies on the strip's surface, and the temporary
// surface has its size: a cell wholly off the surface draws nothing.
CellDraw PrepareCell(CSurfacePixels* strip, int32_t count, int32_t cellWidth,
                         int32_t cellHeight, COLOR_REF tint, int32_t index, uint32_t flags,
                         CSurfacePixels* temp, PIXEL_RECT* cell);
