"""Message framing, both directions.

Header (little-endian): u32 id, u32 body length, and a u32 status only when
bit 31 of the id is set (a reply), so 8 or 12 bytes. Bit 30 marks a
compressed body: u32 expanded size, then a zlib stream. The error notice
0xFFFFFFFF is a reply and is never expanded.
"""

import struct
import zlib
from dataclasses import dataclass, field

REPLY_BIT = 0x80000000
COMPRESSED_BIT = 0x40000000
ERROR_ID = 0xFFFFFFFF
MAX_SEND = 0x10000          # whole message the client sends at most


def header_size(msg_id):
    return 12 if msg_id & REPLY_BIT else 8


def is_compressed(msg_id):
    return bool(msg_id & COMPRESSED_BIT) and msg_id != ERROR_ID


class FramingError(Exception):
    """A byte stream or body that does not follow the framing."""


@dataclass
class Message:
    """One message after expansion. `wire_id` keeps the id as it came."""
    id: int
    body: bytes = b""
    status: int = 0
    wire_id: int = field(default=None, compare=False)

    @property
    def is_reply(self):
        return bool(self.id & REPLY_BIT)

    def word(self, i):
        """The 32-bit word i of the body (byte offset 4 i)."""
        if 4 * i + 4 > len(self.body):
            raise FramingError("body of %s has no word %d (%d bytes)" % (self.name(), i, len(self.body)))
        return struct.unpack_from("<I", self.body, 4 * i)[0]

    def name(self):
        from .messages import id_name
        return id_name(self.id)

    def encode(self, compress=False):
        return encode(self.id, self.body, self.status, compress)

    def describe(self, limit=48):
        """A readable one-line account for logs and failure reports."""
        head = "%s (0x%08X)" % (self.name(), self.id)
        if self.is_reply:
            head += " status %d" % self.status
        if self.wire_id is not None and self.wire_id != self.id:
            head += " [sent as 0x%08X]" % self.wire_id
        shown = self.body[:limit].hex(" ")
        more = " ..." if len(self.body) > limit else ""
        return "%s, %d bytes: %s%s" % (head, len(self.body), shown, more)


def encode(msg_id, body=b"", status=0, compress=False):
    """The wire bytes of one message. With compress the id gets bit 30 and
    the body becomes u32 size + zlib stream."""
    body = bytes(body)
    if compress:
        if msg_id == ERROR_ID:
            raise FramingError("the error notice is never compressed")
        msg_id |= COMPRESSED_BIT
        body = struct.pack("<I", len(body)) + zlib.compress(body)
    head = struct.pack("<II", msg_id, len(body))
    if msg_id & REPLY_BIT:
        head += struct.pack("<I", status & 0xFFFFFFFF)
    return head + body


def expand(msg_id, body):
    """(id, body) with a compressed body expanded; checks the stated size."""
    if not is_compressed(msg_id):
        return msg_id, body
    if len(body) < 4:
        raise FramingError("compressed body of 0x%08X has %d bytes" % (msg_id, len(body)))
    stated = struct.unpack_from("<I", body)[0]
    try:
        plain = zlib.decompress(body[4:])
    except zlib.error as e:
        raise FramingError("compressed body of 0x%08X does not expand: %s" % (msg_id, e))
    if len(plain) != stated:
        raise FramingError("compressed body of 0x%08X expands to %d bytes, says %d"
                           % (msg_id, len(plain), stated))
    return msg_id & ~COMPRESSED_BIT, plain


class StreamDecoder:
    """Splits a byte stream into messages, in any slicing."""

    def __init__(self, max_body=16 << 20):
        self._buf = bytearray()
        self.max_body = max_body

    def feed(self, data):
        """Adds bytes; returns the messages they complete."""
        self._buf += data
        out = []
        while True:
            msg = self._next()
            if msg is None:
                return out
            out.append(msg)

    def pending(self):
        return bytes(self._buf)

    def _next(self):
        if len(self._buf) < 8:
            return None
        msg_id, length = struct.unpack_from("<II", self._buf)
        if length > self.max_body:
            raise FramingError("message 0x%08X claims %d body bytes" % (msg_id, length))
        head = header_size(msg_id)
        if len(self._buf) < head + length:
            return None
        status = struct.unpack_from("<I", self._buf, 8)[0] if head == 12 else 0
        body = bytes(self._buf[head:head + length])
        del self._buf[:head + length]
        plain_id, plain = expand(msg_id, body)
        return Message(plain_id, plain, status, wire_id=msg_id)


def decode_all(data):
    """Every message of a complete byte stream; leftover bytes are an error."""
    dec = StreamDecoder()
    msgs = dec.feed(data)
    if dec.pending():
        raise FramingError("%d bytes left after the last whole message" % len(dec.pending()))
    return msgs
