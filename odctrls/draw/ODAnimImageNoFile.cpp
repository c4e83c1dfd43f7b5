// CODAnimImage without the platform's animated-image decoder: file sources
// load nothing.
#include "odctrls/draw/ODAnimImage.h"

BOOL CODAnimImage::LoadFromFile(const char*) {
  Reset();
  return FALSE;
}
