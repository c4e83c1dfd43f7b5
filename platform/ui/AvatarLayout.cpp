/*
 * Works out where the picture and the state icon go and cuts the title, from the arguments alone
 * and with no state kept between calls. The left and top results are negative where the picture is
 * larger than the visible part, and AvatarIconPlace takes such offsets to keep the icon in the
 * visible corner.
 */
#include "platform/ui/AvatarLayout.h"

#include <cstring>

#include "base/GbkText.h"
#include "res/resource.h"

namespace {
const int PICTURE_WIDTH = 150;
const int PICTURE_HEIGHT = 190;
}  // namespace

// A width of 71 gives -79 / 2 = -39.
int AvatarLeft(int visibleWidth) { return (visibleWidth - PICTURE_WIDTH) / 2; }

// The two tables differ only from height 79 to 190: a draw request puts
// the picture 16, then 14 pixels higher, and at 190 one pixel lower.
int AvatarTopAfterSize(int h) {
  if (h <= 54) return h / 2 - 54;
  if (h <= 78) return -27;
  // The division rounds toward zero: height 79 gives -(11 + 0) = -11, height 144 gives -(11 - 5) =
  // -6.
  if (h <= 144) return -(11 + (78 - h) * 5 / 61);
  if (h <= 189) return (h - 144) / 2 - 8;
  if (h == PICTURE_HEIGHT) return 0;
  return (h - PICTURE_HEIGHT) / 2;
}

int AvatarTopForDraw(int h) {
  if (h <= 54) return h / 2 - 54;
  if (h <= 78) return -27;
  if (h <= 144) return -(27 + (78 - h) * 5 / 61);
  if (h <= 189) return (h - 144) / 2 - 22;
  if (h == PICTURE_HEIGHT) return 1;
  return (h - PICTURE_HEIGHT) / 2;
}

unsigned AvatarStateBitmap(uint32_t bits) {
  // The order ranks the states: bits 0x42 give the left icon, not the ready one.
  if (bits & 0x40) return IDB_STATE_LEFT;
  if (bits & 0x4) return IDB_STATE_DROPPED;
  if (bits & 0x30) return IDB_STATE_AUTOPLAY;
  if (bits & 0x2) return IDB_STATE_READY;
  return 0;
}

void AvatarIconPlace(int visibleWidth, int visibleHeight, int pictureX, int pictureY, int iconWidth, int iconHeight,
                     int* x, int* y) {
  *x = visibleWidth - iconWidth + (pictureX < 0 ? -pictureX : 0);
  *y = visibleHeight - iconHeight + (pictureY < 0 ? -pictureY : 0);
}

void AvatarTitle(const char* text, char out[AVATAR_TITLE_SIZE]) {
  std::memset(out, 0, AVATAR_TITLE_SIZE);
  if (!text) return;
  // The buffer was cleared and the last byte is not copied to, so the title ends in a NUL.
  std::memcpy(out, text, GbkFit(text, std::strlen(text), AVATAR_TITLE_SIZE - 1));
}
