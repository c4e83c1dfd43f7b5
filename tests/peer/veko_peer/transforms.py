"""Traffic transforms as the server installs them with PM_SET_TRANSFORM.

Body of PM_SET_TRANSFORM (0x160): u32 send state, u32 receive state, u32 L1,
u32 L2, then L1 bytes of the client's send code and L2 bytes of its receive
code. Each block is a 32-bit x86 function with the C calling convention,
transform(byte* buffer, u32 count, u32* state), that rewrites the buffer in
place and keeps what it needs in the state word, so the client runs it over
any slicing of its byte stream. From the next byte each way on, what the
client sends has passed its send code, and what it receives passes its
receive code: the peer decodes the one and encodes for the other with its
own model of the code.
"""

import struct

from .messages import PM_SET_TRANSFORM
from .wire import Message

# A keystream cipher, its own inverse: for each byte the state steps as a
# linear congruential generator and bits 16..23 of the new state are xored in.
#   push ebx; push esi; mov esi,[esp+12]; mov ecx,[esp+16]; mov ebx,[esp+20]
#   mov eax,[ebx]; test ecx,ecx; jz done
#   next: imul eax,eax,1103515245; add eax,12345; mov edx,eax; shr edx,16
#         xor [esi],dl; inc esi; dec ecx; jnz next
#   done: mov [ebx],eax; pop esi; pop ebx; ret
LCG_XOR_CODE = bytes.fromhex(
    "53 56 8B 74 24 0C 8B 4C 24 10 8B 5C 24 14 8B 03 85 C9 74 16 69 C0 6D 4E C6 41"
    "05 39 30 00 00 89 C2 C1 EA 10 30 16 46 49 75 EA 89 03 5E 5B C3")

# Blocks that break the contract.
RETURN_CODE = bytes.fromhex("C3")            # ret: leaves the bytes as they are
INTERRUPT_CODE = bytes.fromhex("CD 80 C3")   # int 0x80: a software interrupt
ENDLESS_CODE = bytes.fromhex("EB FE")        # jmp $: never returns


class LcgXorStream:
    """The model of LCG_XOR_CODE over one direction of the stream."""

    def __init__(self, state):
        self.state = state & 0xFFFFFFFF

    def __call__(self, data):
        out = bytearray(data)
        s = self.state
        for i in range(len(out)):
            s = (s * 1103515245 + 12345) & 0xFFFFFFFF
            out[i] ^= (s >> 16) & 0xFF
        self.state = s
        return bytes(out)


def set_transform(send_state, receive_state, send_code, receive_code, cut=0):
    """PM_SET_TRANSFORM; cut drops that many bytes from the end of the body
    (a body too short for the blocks its lengths announce)."""
    body = struct.pack("<IIII", send_state, receive_state, len(send_code), len(receive_code))
    body += send_code + receive_code
    return Message(PM_SET_TRANSFORM, body[:len(body) - cut] if cut else body)
