"""The launch block as the client's command line gives it (13 or 14 arguments)."""

import struct
from dataclasses import dataclass


@dataclass
class LaunchBlock:
    chair: int = 0            # counted from 0; given on the command line counted from 1
    user: str = "alice"
    text24: str = "Alice"     # second user text
    text44: str = "x"
    value84: int = 0
    text86: str = "AliceRow"
    host: str = "127.0.0.1"
    port: int = 9000
    text168: str = "-"
    text424: str = "room"
    value464: int = 0
    text466: str = ""
    value484: int = 0
    last: int = None          # the optional 14th argument (nonzero: quiet start)

    # (field, width of its text field in the launch block), argument order.
    TEXTS = (("user", 20), ("text24", 20), ("text44", 40), ("text86", 40), ("host", 40),
             ("text168", 256), ("text424", 40), ("text466", 16))
    U16S = ("value84", "port", "value464")
    U32S = ("value484", "last")

    def check(self):
        """Refuses values the client would store otherwise than given: a text
        longer than its field width - 1 bytes in code page 936 is cut there,
        and a number outside its field's range is truncated."""
        for name, width in self.TEXTS:
            text = getattr(self, name)
            try:
                raw = text.encode("gbk")
            except UnicodeEncodeError:
                raise ValueError("launch text %s=%r is not code page 936 text" % (name, text))
            if len(raw) > width - 1:
                raise ValueError("launch text %s=%r has %d bytes; its field holds %d and the NUL"
                                 % (name, text, len(raw), width - 1))
        for names, top in ((self.U16S, 0xFFFF), (self.U32S, 0xFFFFFFFF)):
            for name in names:
                v = getattr(self, name)
                if v is not None and not 0 <= v <= top:
                    raise ValueError("launch value %s=%d does not fit its field" % (name, v))
        if not 0 <= self.chair < 0xFFFFFFFF:
            raise ValueError("chair %d is not counted from 0" % self.chair)

    def arguments(self):
        self.check()
        args = [str(self.chair + 1), self.user, self.text24, self.text44, str(self.value84),
                self.text86, self.host, str(self.port), self.text168, self.text424,
                str(self.value464), self.text466, str(self.value484)]
        if self.last is not None:
            args.append(str(self.last))
        return args

    def block(self):
        """The 496 bytes of the launcher's mapping: the same fields, the chair
        counted from 1 as the launcher writes it."""
        self.check()
        b = bytearray(496)

        def text(offset, width, value):
            raw = value.encode("gbk")
            b[offset:offset + len(raw)] = raw

        struct.pack_into("<I", b, 0, self.chair + 1)
        for (name, width), offset in zip(self.TEXTS, (4, 24, 44, 86, 126, 168, 424, 466)):
            text(offset, width, getattr(self, name))
        struct.pack_into("<H", b, 84, self.value84)
        struct.pack_into("<H", b, 166, self.port)
        struct.pack_into("<H", b, 464, self.value464)
        struct.pack_into("<II", b, 484, self.value484, self.last or 0)
        return bytes(b)

    def command_line(self, program="VEKO.exe"):
        return " ".join([program] + [quote(a) for a in self.arguments()])


def quote(arg):
    """Quotes one argument the way the Windows runtime splits a command line."""
    if arg and not any(c in arg for c in ' \t"'):
        return arg
    out, slashes = '"', 0
    for c in arg:
        if c == "\\":
            slashes += 1
            continue
        if c == '"':
            out += "\\" * (2 * slashes + 1) + '"'
        else:
            out += "\\" * slashes + c
        slashes = 0
    return out + "\\" * (2 * slashes) + '"'
