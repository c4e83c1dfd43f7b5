"""The launch block as the client's command line gives it (13 or 14 arguments)."""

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

    def arguments(self):
        args = [str(self.chair + 1), self.user, self.text24, self.text44, str(self.value84),
                self.text86, self.host, str(self.port), self.text168, self.text424,
                str(self.value464), self.text466, str(self.value484)]
        if self.last is not None:
            args.append(str(self.last))
        return args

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
