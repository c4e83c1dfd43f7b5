// Where the avatar picture (150 x 190) sits in an avatar window's visible
// part, which state icon a player's state bits choose and where it goes,
// and the title the control is given. Portable.
#pragma once

#include <cstddef>
#include <cstdint>

// The title buffer handed to the avatar control: at most 115 bytes and NUL.
const size_t AVATAR_TITLE_SIZE = 116;
// The visible size LayoutFor takes for a width or height of 0.
const int AVATAR_DEFAULT_WIDTH = 71;
const int AVATAR_DEFAULT_HEIGHT = 96;

// The picture's left edge: centred (rounded toward zero).
int AvatarLeft(int visibleWidth);
// The picture's top after the window's size changed, and for a draw request.
int AvatarTopAfterSize(int visibleHeight);
int AvatarTopForDraw(int visibleHeight);

// The state icon's bitmap for the state bits (tested 0x40, 0x4, 0x20 or
// 0x10, 0x2 in that order), or 0 for none.
unsigned AvatarStateBitmap(uint32_t stateBits);

// The icon's place in the picture: the visible part's bottom-right corner,
// shifted by the picture's offset where the picture starts left of or above
// the visible part.
void AvatarIconPlace(int visibleWidth, int visibleHeight, int pictureX, int pictureY, int iconWidth, int iconHeight,
                     int* x, int* y);

// The title of a creation text: cut to 115 bytes on a character boundary,
// the rest of the buffer cleared.
void AvatarTitle(const char* text, char out[AVATAR_TITLE_SIZE]);
