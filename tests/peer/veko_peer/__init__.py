"""Scripted table peer: the game server's side of the protocol, for tests.

Written from the protocol description alone, independent of the client's
code: framing with 8- and 12-byte headers, compressed bodies, the logon
exchange, builders and parsers of the platform and game messages, and a
scenario runner that listens on 127.0.0.1.
"""

from .wire import (Message, StreamDecoder, FramingError, encode, header_size,
                   REPLY_BIT, COMPRESSED_BIT, ERROR_ID, MAX_SEND)
from . import messages
from . import game
from .scenario import Peer, ScenarioError
from .launch import LaunchBlock

__all__ = ["Message", "StreamDecoder", "FramingError", "encode", "header_size",
           "REPLY_BIT", "COMPRESSED_BIT", "ERROR_ID", "MAX_SEND", "messages", "game",
           "Peer", "ScenarioError", "LaunchBlock"]
