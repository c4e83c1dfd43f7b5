/* "QMZip.dll": zlib's compress and uncompress, exported as zlib declares
   them (the C calling convention, undecorated names through the .def file):
     int compress(Bytef* dest, uLongf* destLen, const Bytef* source, uLong sourceLen);
     int uncompress(Bytef* dest, uLongf* destLen, const Bytef* source, uLong sourceLen);
   Both answer Z_OK (0) on success and set *destLen to the bytes written. The
   functions themselves come from the static zlib this library links. */
#include <zlib.h>

/* The exports keep zlib's calling form. */
typedef int (*QMZipFn)(Bytef*, uLongf*, const Bytef*, uLong);
const QMZipFn g_qmzipCompressForm = &compress;
const QMZipFn g_qmzipUncompressForm = &uncompress;
