// On a host without the Windows library the binding takes the same codec,
// built from zlib into the program.
#include "odctrls/store/QMCompress.h"
#include "odctrls/store/QMZipCodec.h"

bool QMPlatformBindCompress(QMZipCompressFn* compress, QMZipUncompressFn* uncompress) {
  *compress = &QMZipCodecCompress;
  *uncompress = &QMZipCodecUncompress;
  return true;
}
