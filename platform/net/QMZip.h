// The binding of the platform's "QMZip.dll", which expands received message
// bodies. It is loaded from the program's own folder on first need and kept;
// both exports must be there. A library that cannot be bound is not tried
// again.
#pragma once

#include "platform/net/MsgAssembler.h"

// 1 when "QMZip.dll" is bound with both compress and uncompress.
int QMLoadZipDll();

// The library's uncompress (binding it first); nonzero when it is absent.
int ZipUncompress(uint8_t* dest, unsigned long* destLen, const uint8_t* src, unsigned long srcLen);

// A compressed message expanded into a new one (same header, bit 30 clear,
// length the expanded size); empty when msg is not compressed, the library
// is absent or the body does not expand.
CQMMessage QMDecompressPacket(const CQMMessage& msg);
