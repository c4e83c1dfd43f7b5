// On a host without the Windows library the binding takes the same codec,
// built from zlib into the program.
#include "odctrls/store/QMCompress.h"
#include "odctrls/store/ZipCodec.h"

bool PlatformBindCompress(ZipCompressFn* compress, ZipUncompressFn* uncompress) {
  *compress = &ZipCodecCompress;
  *uncompress = &ZipCodecUncompress;
  return true;
}
