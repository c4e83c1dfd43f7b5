// CODAnimImage's file source: the frames of an animated image file, decoded
// one by one by the platform's animated-image decoder.
#include <string>

#include "odctrls/draw/ODAnimImage.h"
#include "platform/draw/QMGifHandle.h"

// Even a null or blank path empties the image, because Reset runs before the path is looked at;
// new values are stored only once the decoder has opened the file.
BOOL CODAnimImage::LoadFromFile(const char* path) {
  Reset();
  if (!path || m_bRunning) return FALSE;
  std::string p(path);
  const size_t first = p.find_first_not_of(' ');
  const size_t last = p.find_last_not_of(' ');
  // A path of only spaces becomes empty here and is refused below, so substr never gets npos as
  // its start.
  p = first == std::string::npos ? std::string() : p.substr(first, last - first + 1);
  CQMGifHandle decoder;
  if (p.empty() || decoder.LoadFile(p.c_str()) != 0) return FALSE;
  int w = 0, h = 0;
  COLORREF background = 0;
  decoder.GetImageSize(&w, &h, &background);
  m_nFrameWidth = w;
  m_nFrameHeight = h;
  m_crBackground = background;
  for (;;) {
    DecodedFrame f = {};
    // Index 0 is a real palette entry, so the zeroed struct needs -1 to mean none.
    f.transparentIndex = -1;
    HANDLE second = NULL;
    if (decoder.GetNextImage(&f.x, &f.y, &f.width, &f.height, &f.bitmap, &f.transparent, &f.transparentIndex,
                             &second, &f.extra, &f.delay) != 1)
      break;
    f.second = static_cast<HBITMAP>(second);
    m_frames.push_back(f);
    ++m_nFramesPerRow;
    m_nCurrent = 0;
    m_nSource = SOURCE_DECODED;
  }
  m_nRows = 1;
  m_bEmpty = 0;
  return TRUE;
}
