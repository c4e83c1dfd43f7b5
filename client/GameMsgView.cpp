/*
 * Turns a received game message into a typed view that a handler can read without touching raw
 * bytes. Each ReadGameMsg overload hands a small reading function to Read, which clears the view,
 * wraps the message in a CBodyView and clears the view again on failure. Every reading starts with
 * Open, because the word and text accessors rely on the id and the fewest body bytes it has
 * checked against MESSAGES. Data past that minimum needs Need or Count first. Broken identity,
 * length or required seats drop the message, while excess counts are cut and logged and the
 * message is kept.
 */
#include "client/GameMsgView.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "base/LogFile.h"
#include "base/MsgBody.h"
#include "mahjong/MahJongObj.h"
#include "mahjong/MahJongTile.h"

namespace {

// One row of the protocol table: it supplies the name for log lines and the length that Open
// enforces. An id must be listed here before a view can open it.
struct MSG_ENTRY {
  uint32_t id;
  const char* name;
  // Counts body bytes only, without the header. A view may read words 0 to minBody / 4 - 1
  // straight after Open, so reading one word more in a view means raising this number: 36 covers
  // words 0 to 8.
  size_t minBody;  // 0: no view
};

// Every id of the game's protocol with the fewest body bytes its view takes.
const MSG_ENTRY MESSAGES[] = {
    {GM_BASE_INFO, "GM_BASE_INFO", 36},
    {GM_TABLE_INFO, "GM_TABLE_INFO", GAME_TABLE_INFO_BODY},
    {GM_READY, "GM_READY", 0},
    {GM_READY_REPLY, "GM_READY_REPLY", 40},
    {GM_FAN_DATA, "GM_FAN_DATA", 8},
    {GM_SEATING, "GM_SEATING", 24},
    {GM_ROUND_WIND, "GM_ROUND_WIND", 4},
    {GM_WATCHABLE, "GM_WATCHABLE", 0},
    {GM_WATCHABLE_REPLY, "GM_WATCHABLE_REPLY", 12},
    {GM_HAND_RESULT, "GM_HAND_RESULT", GAME_HAND_RESULT_BODY},
    {GM_HAND_RESULT_REPLY, "GM_HAND_RESULT_REPLY", 0},
    {GM_QUIT_MODE, "GM_QUIT_MODE", 8},
    {GM_MULTIPLE, "GM_MULTIPLE", 12},
    {GM_MULTIPLE_REPLY, "GM_MULTIPLE_REPLY", 20},
    {GM_AWARD, "GM_AWARD", 16},
    {GM_BUILD_WALL, "GM_BUILD_WALL", 8},
    {GM_DICE, "GM_DICE", 12},
    {GM_DEAL, "GM_DEAL", 12},
    {GM_DEAL_REPLY, "GM_DEAL_REPLY", 0},
    {GM_WILD_TILE, "GM_WILD_TILE", 20},
    {GM_OPERATION, "GM_OPERATION", 16},
    {GM_OPERATION_REPLY, "GM_OPERATION_REPLY", 12},
    {GM_SHOW_FLOWER, "GM_SHOW_FLOWER", 12},
    {GM_DISCARD, "GM_DISCARD", 16},
    {GM_DRAW_TILE, "GM_DRAW_TILE", 20},
    {GM_CALL, "GM_CALL", 28},
    {GM_CHOW, "GM_CHOW", 24},
    {GM_PUNG, "GM_PUNG", 24},
    {GM_KONG, "GM_KONG", 32},
    {GM_WIN, "GM_WIN", 0},
    {GM_WIN_REPLY, "GM_WIN_REPLY", 16},
    {GM_TABLE_SNAPSHOT, "GM_TABLE_SNAPSHOT", GAME_SNAPSHOT_BODY},
    {GM_VOICE_PHRASE, "GM_VOICE_PHRASE", 36},
    {GM_TABLE_NOTICE, "GM_TABLE_NOTICE", 4},
    {GM_PLAYER_OPTION, "GM_PLAYER_OPTION", 12},
    {GM_SEAT_EFFECT, "GM_SEAT_EFFECT", 8},
    {GM_B030, "GM_B030", 0},
    {GM_B031_REPLY, "GM_B031_REPLY", 0},
    {GM_EXTRA_TIME_REQUEST, "GM_EXTRA_TIME_REQUEST", 0},
    {GM_EXTRA_TIME_REPLY, "GM_EXTRA_TIME_REPLY", 12},
    {GM_PROPS_ENABLE, "GM_PROPS_ENABLE", 4},
    {GM_PROP_STATE, "GM_PROP_STATE", 8},
    {GM_HAND_CODES, "GM_HAND_CODES", 4},
    {GM_PROP_FIND_INFO, "GM_PROP_FIND_INFO", 24},
    {GM_CALL_STATE, "GM_CALL_STATE", 12},
    {GM_FAN_HELPER, "GM_FAN_HELPER", 4},
    {GM_PROP_EFFECTS, "GM_PROP_EFFECTS", 112},
    {GM_B088_REPLY, "GM_B088_REPLY", 0},
    {GM_REFRESH, "GM_REFRESH", 0},
    {GM_REFRESH_REPLY, "GM_REFRESH_REPLY", 0},
    {GM_PROP_LIST, "GM_PROP_LIST", 20},
    {GM_PROP_USE, "GM_PROP_USE", 0},
    {GM_PROP_USE_REPLY, "GM_PROP_USE_REPLY", 68},
    {GM_PROP_RESULT, "GM_PROP_RESULT", 76},
    {PM_ADVERT, "PM_ADVERT", 4},
    {PM_AUTO_PLAY, "PM_AUTO_PLAY", 0},
    {PM_PROP_ACTION, "PM_PROP_ACTION", 0},
    {PM_QUERY_OPTIONS, "PM_QUERY_OPTIONS", 0},
    {PM_QUERY_OPTIONS_REPLY, "PM_QUERY_OPTIONS_REPLY", 0},
    {PM_EXCHANGE_OFFER, "PM_EXCHANGE_OFFER", 8},
    {PM_EXCHANGE, "PM_EXCHANGE", 0},
    {PM_EXCHANGE_REPLY, "PM_EXCHANGE_REPLY", 28},
    {PM_NOTICE, "PM_NOTICE", 4},
    {PM_PLAYER_MONEY, "PM_PLAYER_MONEY", 24},
    {PM_CHARGE_OFFER, "PM_CHARGE_OFFER", 16},
    {PM_CHARGE, "PM_CHARGE", 0},
    {PM_CHARGE_REPLY, "PM_CHARGE_REPLY", 44},
    {PM_SOUND_OBJECT, "PM_SOUND_OBJECT", 0},
};

// Linear search that returns null for an unlisted id. Open dereferences the result for its own ids
// without a test, so those must be in the table.
const MSG_ENTRY* FindEntry(uint32_t id) {
  for (const MSG_ENTRY& e : MESSAGES)
    if (e.id == id) return &e;
  return nullptr;
}

// One view's reading of one message: the checks every view makes, and the
// single log line of a message it drops.
class CBodyView {
 public:
  // Keeps a reference to the message and a reader over the same body, so the object must not
  // outlive msg. Read keeps it on the stack for one reading.
  CBodyView(const CQMMessage& msg, int players) : m_msg(msg), m_players(players), m_body(msg) {}

  // The id is one of the view's, the block holds its header, and the body
  // holds at least the id's fewest bytes (and minBody, when larger).
  bool Open(uint32_t id1, uint32_t id2 = 0, size_t minBody = 0) {
    // An empty message is logged directly, since Drop would describe a message by its id and size.
    if (m_msg.IsEmpty()) {
      g_LogFile.Log("【ReadGameMsg】空消息，丢弃");
      return false;
    }
    const uint32_t id = m_msg.Id();
    // The name is set before the id is compared, so that a refusal is logged under the view's
    // first id. It switches to the second id's name once that id has matched.
    const MSG_ENTRY* e = FindEntry(id1);
    m_name = e ? e->name : "ReadGameMsg";
    if (id != id1 && (id2 == 0 || id != id2)) return Drop("不是本视图的消息");
    if (id != id1) m_name = FindEntry(id2)->name;
    // From here id is one of the view's listed ids, so the lookup finds a row. The larger of the
    // table's minimum and the caller's minBody applies.
    const size_t need = minBody > FindEntry(id)->minBody ? minBody : FindEntry(id)->minBody;
    if (m_body.Size() < need) return Drop("短于%u字节", static_cast<unsigned>(need));
    return true;
  }

  // Body word i (inside what Open checked or Need made sure of).
  uint32_t W(size_t i) {
    // The result of Word is not looked at, so v has a value only when the word lies inside the
    // checked body. Callers must have covered byte 4 * i + 3 beforehand.
    uint32_t v;
    m_body.Word(i, &v);
    return v;
  }
  int32_t I(size_t i) { return static_cast<int32_t>(W(i)); }

  // The body holds n bytes.
  bool Need(size_t n, const char* what) {
    // For bytes beyond the table's minimum that matter only in some cases, such as the pause
    // length of a notice or the hand of a refused win.
    if (m_body.Size() >= n) return true;
    return Drop("短于%s所需的%u字节", what, static_cast<unsigned>(n));
  }

  // Word i is a seat of the table.
  bool Seat(size_t i, int* out, const char* what = "座位") {
    // The value is stored before it is checked, so the caller's field is filled even on a refusal.
    // Read then clears the whole view.
    const int32_t s = I(i);
    *out = s;
    if (IsTableSeat(s, m_players)) return true;
    return Drop("%s%d不在%d人的桌上", what, s, m_players);
  }
  // The same check for a value already read. Views use it where the seat matters only under a
  // condition, as with the winner of a hand that somebody won.
  bool SeatValue(int32_t s, const char* what) {
    if (IsTableSeat(s, m_players)) return true;
    return Drop("%s%d不在%d人的桌上", what, s, m_players);
  }

  // A count clamped to its capacity and to the elements the body holds
  // from offset on; a cut is logged and the message kept.
  size_t Count(uint64_t count, size_t offset, size_t elemSize, size_t capacity, const char* what) {
    // The offset test keeps the unsigned subtraction from wrapping when the array would start at
    // or past the body's end. With a 64-byte body, offset 12 and 4-byte elements there is room for
    // (64 - 12) / 4 = 13, so a stated 20 becomes 13.
    return Clamp(count, offset < m_body.Size() ? (m_body.Size() - offset) / elemSize : 0, capacity, what);
  }
  // A count clamped to the room the body has and to its capacity.
  size_t Clamp(uint64_t count, uint64_t room, size_t capacity, const char* what) {
    // The count is taken as 64 bits, so a huge stated value is compared as it is and not shortened
    // first. The smallest of count, room and capacity wins, and any cut leaves one log line.
    uint64_t n = count;
    if (n > room) n = room;
    if (n > capacity) n = capacity;
    if (n != count)
      Note("%s%llu截为%u", what, static_cast<unsigned long long>(count), static_cast<unsigned>(n));
    return static_cast<size_t>(n);
  }

  // A fixed-width text at offset into dst, terminated, never past its field.
  void Text(size_t offset, size_t width, char* dst, size_t dstSize) {
    // Text, Tail and Copy each seek first because the reader's sequential reads start at its
    // current position. Callers can therefore read fields in any order.
    m_body.Seek(offset);
    m_body.Text(width, dst, dstSize);
  }
  // The text from offset to its NUL or the body's end.
  void Tail(size_t offset, std::string* dst) {
    m_body.Seek(offset);
    m_body.CStr(dst);
  }
  // The result of Bytes is not reported, so the range must already lie inside what Open or Need
  // checked. Copying bytes also suits fields that do not start on a word boundary.
  void Copy(size_t offset, void* dst, size_t n) {
    m_body.Seek(offset);
    m_body.Bytes(dst, n);
  }

  size_t BodySize() const { return m_body.Size(); }
  const uint8_t* Block() const { return m_msg.Block(); }
  const uint8_t* Body() const { return m_msg.Body(); }
  uint32_t Status() const { return m_msg.Status(); }
  int Players() const { return m_players; }
  uint32_t Id() const { return m_msg.Id(); }

  // Returns false in every case, so a reading can log its reason and fail in one return statement.
  // Text beyond the 160-byte buffer is cut by vsnprintf.
  bool Drop(const char* fmt, ...) {
    char what[160];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(what, sizeof what, fmt, ap);
    va_end(ap);
    QMLogBadBody(m_name, m_msg, what);
    return false;
  }

  // One log line for a message that is kept.
  void Note(const char* fmt, ...) {
    char what[160];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(what, sizeof what, fmt, ap);
    va_end(ap);
    g_LogFile.Log("【%s】消息(0x%08X，%u字节)%s", m_name, m_msg.Id(), static_cast<unsigned>(m_msg.BodySize()),
                  what);
  }

 private:
  // A reference, not a copy: the message has to stay alive while the view is being read.
  const CQMMessage& m_msg;
  int m_players;
  // Used in log lines until Open has found the name that belongs to the view's id.
  const char* m_name = "ReadGameMsg";
  CMsgReader m_body;
};

// Clears the view, runs the reading and clears the view again when it fails.
template <typename VIEW, typename FN>
bool Read(const CQMMessage& msg, int players, VIEW* out, FN fn) {
  *out = VIEW();
  CBodyView v(msg, players);
  // A reading fills fields before its later checks run, so a refusal can leave half a view behind.
  // The second clearing keeps such values, a bad seat for example, from reaching the caller.
  if (fn(v, *out)) return true;
  *out = VIEW();
  return false;
}

// The array's own length N decides how many words are read, so resizing a field in the view's
// struct changes which words are taken. Words first to first + N - 1 must be inside the checked
// body.
template <size_t N, typename T>
void Words(CBodyView& v, size_t first, T (&dst)[N]) {
  for (size_t i = 0; i < N; ++i) dst[i] = static_cast<T>(v.W(first + i));
}

// A code counts as a tile only when DecodeCode returns exactly 1. The null arguments mean that
// only the verdict is wanted.
bool IsTile(TILE_CODE code) { return CMahJongTile::DecodeCode(code, nullptr, nullptr) == 1; }

// Codes of a record of what was (the hand's end): one that names no tile
// is kept as 0, a tile shown face down; the message gets one log line.
void FaceDownBadCodes(CBodyView& v, TILE_CODE* codes, size_t n, bool* noted) {
  for (size_t i = 0; i < n; ++i) {
    // 0 already stands for a face-down tile, so it is neither changed nor logged.
    if (codes[i] == 0 || IsTile(codes[i])) continue;
    // The flag belongs to the caller and is passed along through its calls for several arrays.
    // Only the first bad code of the whole message is logged, and later ones are cleared silently.
    if (!*noted) v.Note("牌码0x%X不是牌，以背面显示", static_cast<unsigned>(codes[i]));
    *noted = true;
    codes[i] = 0;
  }
}

}  // namespace

const char* GameMsgName(uint32_t id) {
  const MSG_ENTRY* e = FindEntry(id);
  return e ? e->name : nullptr;
}

// Returns 0 both for an unlisted id and for a listed one without a view. GameMsgName tells the two
// apart, since it returns null only for the unlisted id.
size_t GameMsgMinBody(uint32_t id) {
  const MSG_ENTRY* e = FindEntry(id);
  return e ? e->minBody : 0;
}

// The player count comes from the message itself and not from the players argument, so this view
// works before the table's size is known.
bool ReadGameMsg(const CQMMessage& msg, int players, BASE_INFO_MSG* out) {
  return Read(msg, players, out, [](CBodyView& v, BASE_INFO_MSG& o) {
    if (!v.Open(GM_BASE_INFO)) return false;
    Words(v, 0, o.anInit);
    o.nRecordSize = v.W(8);
    o.nPlayers = o.anInit[2];
    if (o.nPlayers < GAME_MIN_PLAYERS || o.nPlayers > GAME_MAX_PLAYERS)
      return v.Drop("玩家数%d不在2到4之间", o.nPlayers);
    // A record uses 56 bytes: two texts of 20 and four 4-byte values. A longer record is accepted
    // and its tail skipped, because nRecordSize is the stride between players.
    if (o.nRecordSize < GAME_PLAYER_RECORD_MIN) return v.Drop("玩家记录%u字节不足56", o.nRecordSize);
    // The product is taken in 64 bits, since 4 records of 0x40000000 bytes would wrap to 0 in 32
    // bits and pass. With 4 players and 56-byte records the body needs 36 + 224 = 260 bytes, and
    // player 2 starts at 36 + 112 = 148.
    const uint64_t need = 36 + uint64_t(o.nPlayers) * o.nRecordSize;
    if (v.BodySize() < need) return v.Drop("玩家记录超出消息体");
    for (int i = 0; i < o.nPlayers; ++i) {
      const size_t at = 36 + size_t(i) * o.nRecordSize;
      PLAYER_INFO& p = o.players[i];
      v.Text(at, 20, p.szUserId, sizeof p.szUserId);
      v.Text(at + 20, 20, p.szName, sizeof p.szName);
      int32_t values[4];  // a record size need not be a whole number of words
      v.Copy(at + 40, values, sizeof values);
      p.nVoice = values[0];
      p.nMoney = values[1];
      p.nBalance2 = values[2];
      p.nKept = values[3];
    }
    return true;
  });
}

bool ReadGameMsg(const CQMMessage& msg, int players, TABLE_INFO* out) {
  return Read(msg, players, out, [](CBodyView& v, TABLE_INFO& o) {
    if (!v.Open(GM_TABLE_INFO)) return false;
    // The record is the message as it came: its header and 164 body bytes.
    o.nMsgId = v.Id();
    o.nMsgLength = MsgLength(v.Block());
    // One copy fills nUnread and the fields after it, so TABLE_INFO must keep the order and sizes
    // of the message body from nUnread on.
    v.Copy(0, &o.nUnread, GAME_TABLE_INFO_BODY);
    return true;
  });
}

bool ReadGameMsg(const CQMMessage& msg, int players, READY_REPLY_MSG* out) {
  return Read(msg, players, out, [](CBodyView& v, READY_REPLY_MSG& o) {
    // The order matters: the seats may be read only once Open has accepted the length, and ||
    // stops at the first failure.
    if (!v.Open(GM_READY_REPLY) || !v.Seat(0, &o.nSeat) || !v.Seat(4, &o.nBanker, "庄家")) return false;
    o.nVoice = v.I(1);
    o.nWatchable = v.W(2);
    o.nKept = v.I(3);
    Words(v, 5, o.anCounters);
    o.nBankerCountdown = v.I(9);
    return true;
  });
}

bool ReadGameMsg(const CQMMessage& msg, int players, FAN_DATA_MSG* out) {
  return Read(msg, players, out, [](CBodyView& v, FAN_DATA_MSG& o) {
    if (!v.Open(GM_FAN_DATA)) return false;
    o.nVersion = v.I(0);
    o.nChecksum = v.I(1);
    // The data is whatever follows the two leading words, and its length is 0 for a body of
    // exactly 8 bytes. pData points into the message and is not a copy, so it is usable only while
    // the message's block lives.
    o.nLength = v.BodySize() - 8;
    o.pData = v.Body() + 8;
    return true;
  });
}

bool ReadGameMsg(const CQMMessage& msg, int players, SEATING_MSG* out) {
  return Read(msg, players, out, [](CBodyView& v, SEATING_MSG& o) {
    if (!v.Open(GM_SEATING) || !v.Seat(4, &o.nBanker, "庄家")) return false;
    // Only the seats of the table in play are read and checked. With 3 players, word 3 is ignored
    // and the fourth entry keeps its cleared value.
    for (int s = 0; s < v.Players(); ++s) {
      o.anOrder[s] = v.I(s);
      if (!v.SeatValue(o.anOrder[s], "顺序位置")) return false;
    }
    o.nClaimMask = v.W(5);
    return true;
  });
}

bool ReadGameMsg(const CQMMessage& msg, int players, ROUND_WIND_MSG* out) {
  return Read(msg, players, out, [](CBodyView& v, ROUND_WIND_MSG& o) {
    if (!v.Open(GM_ROUND_WIND)) return false;
    o.nWind = v.I(0);
    if (o.nWind < 0 || o.nWind > 3) return v.Drop("圈风%d不在0到3之间", static_cast<int>(o.nWind));
    return true;
  });
}

bool ReadGameMsg(const CQMMessage& msg, int players, WATCHED_HAND_MSG* out) {
  return Read(msg, players, out, [](CBodyView& v, WATCHED_HAND_MSG& o) {
    if (!v.Open(GM_WATCHABLE_REPLY) || !v.Seat(0, &o.nSeat)) return false;
    o.nWatchable = v.W(1);
    // The codes start at byte 12, which is word 3. nCount is the cut count, so the loop stays
    // within both the body and anCodes.
    o.nCount = v.Count(v.W(2), 12, 4, GAME_HAND_CAPACITY, "牌数");
    for (size_t i = 0; i < o.nCount; ++i) o.anCodes[i] = v.W(3 + i);
    return true;
  });
}

bool ReadGameMsg(const CQMMessage& msg, int players, HAND_RESULT_MSG* out) {
  return Read(msg, players, out, [](CBodyView& v, HAND_RESULT_MSG& o) {
    if (!v.Open(GM_HAND_RESULT)) return false;
    // Word 0 is zero for a won hand. Otherwise winner and source are stored without a check, so
    // they may be used as seats only when bWon is set.
    o.bWon = v.W(0) == 0;
    o.nWinner = v.I(1);
    o.nSource = v.I(2);
    if (o.bWon && (!v.SeatValue(o.nWinner, "和牌者") || !v.SeatValue(o.nSource, "点炮者"))) return false;
    o.nWinTile = v.W(3);
    Words(v, 4, o.anScoreDelta);
    Words(v, 8, o.anMoney);
    for (size_t s = 0; s < 4; ++s) {
      // Every seat has a row of GAME_HAND_CAPACITY words whatever its count, so seat s starts at
      // word 16 + s * GAME_HAND_CAPACITY. The rows lie inside the minimum body. Offset 0 and
      // element size 1 therefore leave the capacity as the limit that cuts.
      o.anTileCount[s] = v.Count(v.W(12 + s), 0, 1, GAME_HAND_CAPACITY, "牌数");
      for (size_t i = 0; i < o.anTileCount[s]; ++i) o.anTiles[s][i] = v.W(16 + s * GAME_HAND_CAPACITY + i);
    }
    bool noted = false;
    FaceDownBadCodes(v, &o.nWinTile, 1, &noted);
    for (size_t s = 0; s < 4; ++s) FaceDownBadCodes(v, o.anTiles[s], o.anTileCount[s], &noted);
    o.nTimerCount = v.I(96);
    o.nWaitSeconds = v.I(105);
    // The fan record starts at byte 424, right after word 105 at byte 420. It is copied as raw
    // bytes, so its struct must match the message's layout.
    v.Copy(424, &o.fan, sizeof o.fan);
    // Points at the message's whole block and is not a copy, so it must not be used after the
    // message is gone.
    o.pKept = v.Block();
    return true;
  });
}

bool ReadGameMsg(const CQMMessage& msg, int players, QUIT_MODE_MSG* out) {
  return Read(msg, players, out, [](CBodyView& v, QUIT_MODE_MSG& o) {
    if (!v.Open(GM_QUIT_MODE)) return false;
    Words(v, 0, o.anFlag);
    return true;
  });
}

bool ReadGameMsg(const CQMMessage& msg, int players, MULTIPLE_OFFER_MSG* out) {
  return Read(msg, players, out, [](CBodyView& v, MULTIPLE_OFFER_MSG& o) {
    if (!v.Open(GM_MULTIPLE)) return false;
    // Word 1 packs three numbers: bits 0 to 7, bits 8 to 15 and the upper 16 bits. 0x00640208
    // gives nHighest 8, nCurrent 2 and nBase 100.
    const uint32_t offer = v.W(1);
    o.nHighest = offer & 0xFF;
    o.nCurrent = (offer >> 8) & 0xFF;
    o.nBase = offer >> 16;
    o.nSeconds = v.I(2);
    return true;
  });
}

bool ReadGameMsg(const CQMMessage& msg, int players, MULTIPLE_REPLY_MSG* out) {
  return Read(msg, players, out, [](CBodyView& v, MULTIPLE_REPLY_MSG& o) {
    if (!v.Open(GM_MULTIPLE_REPLY)) return false;
    Words(v, 0, o.anShift);
    o.nBase = v.W(4);
    return true;
  });
}

bool ReadGameMsg(const CQMMessage& msg, int players, AWARD_MSG* out) {
  return Read(msg, players, out, [](CBodyView& v, AWARD_MSG& o) {
    if (!v.Open(GM_AWARD)) return false;
    o.nSeat = v.I(0);
    // -1 is accepted as well as a seat of the table, so a user of nSeat has to tell -1 apart
    // before indexing with it.
    if (o.nSeat != -1 && !v.SeatValue(o.nSeat, "座位")) return false;
    o.nWord1 = v.I(1);
    o.nFlag = v.I(2);
    o.nKind = v.I(3);
    return true;
  });
}

bool ReadGameMsg(const CQMMessage& msg, int players, BUILD_WALL_MSG* out) {
  return Read(msg, players, out, [](CBodyView& v, BUILD_WALL_MSG& o) {
    if (!v.Open(GM_BUILD_WALL)) return false;
    // This message carries no seat to check, so seat 0 is tried instead. That fails while the
    // number of players is not known, and the loop below depends on that number.
    if (!IsTableSeat(0, v.Players())) return v.Drop("桌上人数%d未知", v.Players());
    // The table's minimum covers only the two leading words. Four players need 8 + 16 = 24 bytes
    // and two need 16.
    if (!v.Need(8 + 4 * size_t(v.Players()), "每家的墙")) return false;
    // Two tiles a stack: the wall holds at most every tile of the set.
    int64_t tiles = 0;
    for (int s = 0; s < v.Players(); ++s) {
      o.anStacks[s] = v.I(2 + s);
      // Negative counts are refused one by one, as otherwise a negative wall could hide an
      // oversized one in the sum. The sum is 64-bit, so large counts cannot wrap it. Four walls of
      // 17 stacks come to 136 tiles.
      if (o.anStacks[s] < 0) return v.Drop("第%d家的墙有%d墩", s, static_cast<int>(o.anStacks[s]));
      tiles += 2 * int64_t(o.anStacks[s]);
    }
    if (tiles > MAHJONG_MAX_TILES) return v.Drop("牌墙%lld张多于%d张", static_cast<long long>(tiles), MAHJONG_MAX_TILES);
    return true;
  });
}

bool ReadGameMsg(const CQMMessage& msg, int players, DICE_MSG* out) {
  return Read(msg, players, out, [](CBodyView& v, DICE_MSG& o) {
    if (!v.Open(GM_DICE) || !v.Seat(0, &o.nSeat)) return false;
    o.bThrowFlag = (v.W(1) >> 27) & 1;
    // Only the low 4 bits of word 2 are the count, so 0x32 means 2 dice. The upper bits are
    // ignored, and bit 27 of word 1 is the throw flag.
    o.nCount = static_cast<int>(v.W(2) & 0xF);
    if (o.nCount < 1 || o.nCount > GAME_MAX_DICE) return v.Drop("骰子数%d不在1到4之间", o.nCount);
    if (!v.Need(12 + 4 * size_t(o.nCount), "骰子点数")) return false;
    for (int i = 0; i < o.nCount; ++i) o.anFace[i] = v.I(3 + i);
    // The size is computed from the dice count and not taken from the message, so trailing bytes
    // are left out. Two dice give MSG_SHORT_HEADER + 20 and the most, four, give MSG_SHORT_HEADER
    // + 28.
    o.nMsgSize = MSG_SHORT_HEADER + 12 + 4 * size_t(o.nCount);
    return true;
  });
}

bool ReadGameMsg(const CQMMessage& msg, int players, DEAL_MSG* out) {
  return Read(msg, players, out, [](CBodyView& v, DEAL_MSG& o) {
    if (!v.Open(GM_DEAL) || !v.Seat(0, &o.nDealer, "庄家")) return false;
    o.nDice = v.I(1);
    // Word 2 is the stated count and the codes follow from word 3. A count larger than the body or
    // the hand array is cut, so a short deal is still handed on.
    o.nCount = v.Count(v.W(2), 12, 4, GAME_HAND_CAPACITY, "牌数");
    for (size_t i = 0; i < o.nCount; ++i) o.anCodes[i] = v.W(3 + i);
    return true;
  });
}

bool ReadGameMsg(const CQMMessage& msg, int players, WILD_TILE_MSG* out) {
  return Read(msg, players, out, [](CBodyView& v, WILD_TILE_MSG& o) {
    if (!v.Open(GM_WILD_TILE)) return false;
    o.bFromFront = v.W(0) != 0;
    o.nSkip = v.I(1);
    o.nIndicator = v.W(2);
    o.nWild = v.W(4);
    // The indicator must be a real tile, with no face-down fallback as in the hand result. Word 3
    // is not used.
    if (!IsTile(o.nIndicator)) return v.Drop("指示牌0x%X不是牌", static_cast<unsigned>(o.nIndicator));
    // 0 and 0xFFFF: no wild tile.
    if (o.nWild != 0 && o.nWild != 0xFFFF && !IsTile(o.nWild))
      return v.Drop("混牌0x%X不是牌", static_cast<unsigned>(o.nWild));
    return true;
  });
}

bool ReadGameMsg(const CQMMessage& msg, int players, OPERATION_MSG* out) {
  return Read(msg, players, out, [](CBodyView& v, OPERATION_MSG& o) {
    if (!v.Open(GM_OPERATION) || !v.Seat(0, &o.nSeat)) return false;
    o.nSerial = v.W(1);
    o.nFlags = v.W(2);
    o.nTurnSeconds = v.I(3);
    return true;
  });
}

bool ReadGameMsg(const CQMMessage& msg, int players, OPERATION_REPLY_MSG* out) {
  return Read(msg, players, out, [](CBodyView& v, OPERATION_REPLY_MSG& o) {
    if (!v.Open(GM_OPERATION_REPLY)) return false;
    // The status comes from the message and not from its body, and body word 0 is not read.
    // Without a seat to check, this view does not depend on the number of players.
    o.nStatus = v.Status();
    o.nSerial = v.W(1);
    o.nSettled = v.W(2);
    return true;
  });
}

bool ReadGameMsg(const CQMMessage& msg, int players, SHOW_FLOWER_MSG* out) {
  return Read(msg, players, out, [](CBodyView& v, SHOW_FLOWER_MSG& o) {
    if (!v.Open(GM_SHOW_FLOWER) || !v.Seat(0, &o.nSeat)) return false;
    o.nSerial = v.W(1);
    o.nFlower = v.W(2);
    return true;
  });
}

// Checks the id, the length and the seat. The tile code is passed on as sent, so a code that names
// no tile does not drop the message here.
bool ReadGameMsg(const CQMMessage& msg, int players, DISCARD_MSG* out) {
  return Read(msg, players, out, [](CBodyView& v, DISCARD_MSG& o) {
    if (!v.Open(GM_DISCARD) || !v.Seat(0, &o.nSeat)) return false;
    o.nSerial = v.W(1);
    o.nCode = v.W(2);
    o.nFlag = v.W(3);
    return true;
  });
}

bool ReadGameMsg(const CQMMessage& msg, int players, DRAW_TILE_MSG* out) {
  return Read(msg, players, out, [](CBodyView& v, DRAW_TILE_MSG& o) {
    if (!v.Open(GM_DRAW_TILE) || !v.Seat(0, &o.nSeat)) return false;
    o.nKind = v.I(1);
    o.bFromFront = v.W(2) != 0;
    o.nSkip = v.I(3);
    o.nCode = v.W(4);
    return true;
  });
}

bool ReadGameMsg(const CQMMessage& msg, int players, CALL_MSG* out) {
  return Read(msg, players, out, [](CBodyView& v, CALL_MSG& o) {
    if (!v.Open(GM_CALL) || !v.Seat(0, &o.nSeat)) return false;
    // Body word 1 is skipped, so the fields continue at word 2.
    o.nDiscard = v.W(2);
    o.nWinRestriction = v.I(3);
    o.nKongPermission = v.I(4);
    o.nReadyState = v.I(5);
    o.nDiscardFlag = v.W(6);
    return true;
  });
}

bool ReadGameMsg(const CQMMessage& msg, int players, CLAIM_MSG* out) {
  return Read(msg, players, out, [](CBodyView& v, CLAIM_MSG& o) {
    // One view serves both claims, as their bodies have the same layout. nId tells the caller
    // which of the two arrived.
    if (!v.Open(GM_CHOW, GM_PUNG) || !v.Seat(0, &o.nSeat)) return false;
    o.nId = v.Id();
    o.nSerial = v.W(1);
    o.nClaimed = v.W(2);
    Words(v, 3, o.anCodes);
    return true;
  });
}

bool ReadGameMsg(const CQMMessage& msg, int players, KONG_MSG* out) {
  return Read(msg, players, out, [](CBodyView& v, KONG_MSG& o) {
    if (!v.Open(GM_KONG) || !v.Seat(0, &o.nSeat)) return false;
    o.nSerial = v.W(1);
    o.nCode = v.W(2);
    o.nKind = v.W(3);
    Words(v, 4, o.anCodes);
    return true;
  });
}

bool ReadGameMsg(const CQMMessage& msg, int players, WIN_REPLY_MSG* out) {
  return Read(msg, players, out, [](CBodyView& v, WIN_REPLY_MSG& o) {
    if (!v.Open(GM_WIN_REPLY) || !v.Seat(0, &o.nWinner, "和牌者") || !v.Seat(1, &o.nSource, "点炮者"))
      return false;
    o.nStatus = v.Status();
    o.nWinTile = v.W(2);
    o.nFlags = v.W(3);
    // The win tile must be a real tile whether the claim was accepted or refused. Only the hand's
    // codes further down may fall back to face down.
    if (!IsTile(o.nWinTile)) return v.Drop("和的牌0x%X不是牌", static_cast<unsigned>(o.nWinTile));
    // A non-zero status is an accepted win, for which the 16 bytes already checked are enough.
    // Status 0 is the refusal and goes on to word 4 for the count, word 5 for the display time and
    // the codes from word 6.
    if (o.nStatus) return true;
    // A refused claim also shows the claimant's hand.
    if (!v.Need(24, "被拒的和牌")) return false;
    o.nShowMs = v.I(5);
    o.nCount = v.Count(v.W(4), 24, 4, GAME_HAND_CAPACITY, "牌数");
    for (size_t i = 0; i < o.nCount; ++i) o.anCodes[i] = v.W(6 + i);
    bool noted = false;
    FaceDownBadCodes(v, o.anCodes, o.nCount, &noted);
    return true;
  });
}

bool ReadGameMsg(const CQMMessage& msg, int players, SNAPSHOT_MSG* out) {
  return Read(msg, players, out, [](CBodyView& v, SNAPSHOT_MSG& o) {
    if (!v.Open(GM_TABLE_SNAPSHOT)) return false;
    o.nPhase = v.I(0);
    Words(v, 1, o.anCounters);
    o.nWallSize = v.I(5);
    o.nTableValue = v.I(6);
    o.nLastDiscardSeat = v.I(7);
    o.nLastDiscard = v.W(8);
    o.nLastKongSeat = v.I(9);
    o.nLastKong = v.W(10);
    o.nDealer = v.I(13);
    o.nDice = v.I(14);
    // The dealer is required only while dealing or playing. In other phases the value is stored
    // unchecked and may not be used as a seat.
    if ((o.nPhase == TABLE_PHASE_DEALING || o.nPhase == TABLE_PHASE_PLAYING) && !v.SeatValue(o.nDealer, "庄家"))
      return false;
    if (o.nPhase == TABLE_PHASE_PLAYING) {
      // A seat is checked only when its tile code is not 0. This runs before bad codes are cleared
      // below, so a code that names no tile still needs a valid seat.
      if (o.nLastDiscard && !v.SeatValue(o.nLastDiscardSeat, "最后出牌者")) return false;
      if (o.nLastKong && !v.SeatValue(o.nLastKongSeat, "最后开杠者")) return false;
    }
    Words(v, 15, o.anWallStacks);
    o.nIndicator = v.W(19);
    o.nWild = v.W(20);
    Words(v, 21, o.anPlayerFlags);
    Words(v, 25, o.anReadyState);
    Words(v, 29, o.anFirstTurn);
    o.nOwnWatchable = v.W(33);
    o.nOwnRequestsLeft = v.I(35);
    o.nOwnWinRestriction = v.I(36);
    o.nOwnKongPermission = v.I(37);
    for (size_t s = 0; s < 4; ++s) {
      // The snapshot's arrays have fixed places inside the minimum body, so as in the hand result
      // only the capacities cut these counts.
      o.anHandCount[s] = v.Count(v.W(38 + s), 0, 1, GAME_HAND_CAPACITY, "手牌数");
      o.anMeldCount[s] = v.Count(v.W(62 + s), 0, 1, GAME_MELD_CAPACITY, "副露数");
      o.anRiverCount[s] = v.Count(v.W(274 + s), 0, 1, GAME_RIVER_CAPACITY, "河牌数");
      o.anFlowerCount[s] = v.Count(v.W(470 + s), 0, 1, GAME_FLOWER_CAPACITY, "花牌数");
      // A position and not a count, yet limited in the same way. It can equal GAME_RIVER_CAPACITY,
      // one past the last river slot.
      o.anDimIndex[s] = v.Count(v.W(522 + s), 0, 1, GAME_RIVER_CAPACITY, "暗河位置");
      // All slots are copied, including those past the count. Only the counted ones have their
      // codes checked later, so users must stop at anRiverCount, and likewise for the flowers.
      for (size_t i = 0; i < GAME_RIVER_CAPACITY; ++i) o.anRiver[s][i] = v.W(278 + s * GAME_RIVER_CAPACITY + i);
      for (size_t i = 0; i < GAME_FLOWER_CAPACITY; ++i)
        o.anFlowers[s][i] = v.W(474 + s * GAME_FLOWER_CAPACITY + i);
      for (size_t i = 0; i < GAME_CLAIM_PAIRS; ++i) {
        // Each pair takes two words, a code and the seat it came from. For seat 0, pair 0 is at
        // words 526 and 527 and pair 1 at words 528 and 529.
        const size_t w = 526 + (s * GAME_CLAIM_PAIRS + i) * 2;
        o.claims[s][i].nCode = v.W(w);
        o.claims[s][i].nFromSeat = v.I(w + 1);
      }
    }
    Words(v, 42, o.anOwnHand);
    // Byte 264 is word 66, right after the four meld counts at words 62 to 65. The melds are
    // copied as raw bytes, so their struct must match the message's layout.
    v.Copy(264, o.melds, sizeof o.melds);
    Words(v, 506, o.anScore);
    // Three rows of four words, at 510, 514 and 518, which end just before the positions at word
    // 522.
    for (size_t k = 0; k < 3; ++k) Words(v, 510 + 4 * k, o.anKept[k]);
    o.nBankerCountdown = v.I(574);
    // The table as it stands: a code that names no tile is kept face down.
    bool noted = false;
    FaceDownBadCodes(v, &o.nLastDiscard, 1, &noted);
    FaceDownBadCodes(v, &o.nLastKong, 1, &noted);
    FaceDownBadCodes(v, &o.nIndicator, 1, &noted);
    // 0xFFFF says that there is no wild tile. Clearing it would lose that value and log a bad code
    // for a normal table.
    if (o.nWild != 0xFFFF) FaceDownBadCodes(v, &o.nWild, 1, &noted);
    FaceDownBadCodes(v, o.anOwnHand, GAME_HAND_CAPACITY, &noted);
    for (size_t s = 0; s < 4; ++s) {
      FaceDownBadCodes(v, o.anRiver[s], o.anRiverCount[s], &noted);
      FaceDownBadCodes(v, o.anFlowers[s], o.anFlowerCount[s], &noted);
    }
    return true;
  });
}

bool ReadGameMsg(const CQMMessage& msg, int players, VOICE_PHRASE_MSG* out) {
  return Read(msg, players, out, [](CBodyView& v, VOICE_PHRASE_MSG& o) {
    if (!v.Open(GM_VOICE_PHRASE) || !v.Seat(0, &o.nSeat)) return false;
    // The id text sits between the seat at word 0 and the variant at word 6, so it starts at byte
    // 4.
    v.Text(4, GAME_USER_ID_WIDTH, o.szUserId, sizeof o.szUserId);
    o.nVariant = v.I(6);
    o.nScheme = v.W(7);
    o.nPhrase = v.W(8);
    return true;
  });
}

bool ReadGameMsg(const CQMMessage& msg, int players, TABLE_NOTICE_MSG* out) {
  return Read(msg, players, out, [](CBodyView& v, TABLE_NOTICE_MSG& o) {
    if (!v.Open(GM_TABLE_NOTICE)) return false;
    o.nCode = v.I(0);
    // The pause notice carries a number where the other codes carry text, so it needs 8 bytes and
    // returns before any text is read.
    if (o.nCode == NOTICE_PAUSE) {
      if (!v.Need(8, "暂停时长")) return false;
      o.nPauseMs = v.W(1);
      return true;
    }
    // Tells a notice sent without text from one whose text is empty: a body of 4 bytes has none,
    // while a fifth byte, even a NUL, counts as text.
    o.bHasText = v.BodySize() > 4;
    if (o.bHasText) v.Tail(4, &o.text);
    return true;
  });
}

bool ReadGameMsg(const CQMMessage& msg, int players, PLAYER_OPTION_MSG* out) {
  return Read(msg, players, out, [](CBodyView& v, PLAYER_OPTION_MSG& o) {
    if (!v.Open(GM_PLAYER_OPTION) || !v.Seat(0, &o.nSeat)) return false;
    o.nCode = v.W(1);
    o.nValue = v.W(2);
    return true;
  });
}

bool ReadGameMsg(const CQMMessage& msg, int players, SEAT_EFFECT_MSG* out) {
  return Read(msg, players, out, [](CBodyView& v, SEAT_EFFECT_MSG& o) {
    if (!v.Open(GM_SEAT_EFFECT) || !v.Seat(0, &o.nSeat)) return false;
    o.nCode = v.I(1);
    return true;
  });
}

bool ReadGameMsg(const CQMMessage& msg, int players, EXTRA_TIME_REPLY_MSG* out) {
  return Read(msg, players, out, [](CBodyView& v, EXTRA_TIME_REPLY_MSG& o) {
    if (!v.Open(GM_EXTRA_TIME_REPLY) || !v.Seat(0, &o.nSeat)) return false;
    o.nStatus = v.Status();
    o.nSeconds = v.I(1);
    o.nRequestsLeft = v.I(2);
    return true;
  });
}

bool ReadGameMsg(const CQMMessage& msg, int players, SWITCH_MSG* out) {
  return Read(msg, players, out, [](CBodyView& v, SWITCH_MSG& o) {
    // Both switches consist of a single word, so they share the view and nId tells them apart. Any
    // non-zero word means on.
    if (!v.Open(GM_PROPS_ENABLE, GM_FAN_HELPER)) return false;
    o.nId = v.Id();
    o.bOn = v.W(0) != 0;
    return true;
  });
}

bool ReadGameMsg(const CQMMessage& msg, int players, PROP_STATE_MSG* out) {
  return Read(msg, players, out, [](CBodyView& v, PROP_STATE_MSG& o) {
    if (!v.Open(GM_PROP_STATE)) return false;
    o.nState = v.I(0);
    o.nCount = v.Count(v.W(1), 8, 4, GAME_PROP_STATE_CAPACITY, "道具数");
    for (size_t i = 0; i < o.nCount; ++i) o.anProp[i] = v.W(2 + i);
    return true;
  });
}

bool ReadGameMsg(const CQMMessage& msg, int players, HAND_CODES_MSG* out) {
  return Read(msg, players, out, [](CBodyView& v, HAND_CODES_MSG& o) {
    if (!v.Open(GM_HAND_CODES)) return false;
    // n old codes from word 1, n new ones from word 1 + n: an entry is
    // usable when its new code lies in the body.
    const uint32_t stated = v.W(0);
    const uint64_t words = v.BodySize() / 4;
    // Room is the number of new codes the body really holds. With 3 stated and 7 words it is 7 - 1
    // - 3 = 3, and with 6 words it is 2. The 64-bit sum keeps a stated 0xFFFFFFFF from wrapping to
    // 0.
    const uint64_t room = words > 1 + uint64_t(stated) ? words - 1 - stated : 0;
    o.nCount = v.Clamp(stated, room, GAME_HAND_CAPACITY, "牌数");
    for (size_t i = 0; i < o.nCount; ++i) {
      o.anOld[i] = v.W(1 + i);
      // Offset by the stated count and not by the cut one, since the sender placed the new codes
      // after all its old ones. With 3 stated and 2 kept, the new codes are still at words 4 and
      // 5.
      o.anNew[i] = v.W(1 + size_t(stated) + i);
      // A hand tile given a code of no tile would lose its face.
      if (!IsTile(o.anOld[i]) || !IsTile(o.anNew[i]))
        return v.Drop("第%u对牌码0x%X/0x%X不是牌", static_cast<unsigned>(i), static_cast<unsigned>(o.anOld[i]),
                      static_cast<unsigned>(o.anNew[i]));
    }
    return true;
  });
}

bool ReadGameMsg(const CQMMessage& msg, int players, PROP_FIND_INFO_MSG* out) {
  return Read(msg, players, out, [](CBodyView& v, PROP_FIND_INFO_MSG& o) {
    if (!v.Open(GM_PROP_FIND_INFO)) return false;
    o.nTileValue = v.I(0);
    Words(v, 1, o.anSeatNumber);
    o.nOwnNumber = v.I(5);
    return true;
  });
}

bool ReadGameMsg(const CQMMessage& msg, int players, CALL_STATE_MSG* out) {
  return Read(msg, players, out, [](CBodyView& v, CALL_STATE_MSG& o) {
    if (!v.Open(GM_CALL_STATE) || !v.Seat(0, &o.nSeat)) return false;
    o.nFlag = v.I(1);
    o.nDeclared = v.I(2);
    return true;
  });
}

bool ReadGameMsg(const CQMMessage& msg, int players, PROP_EFFECTS_MSG* out) {
  return Read(msg, players, out, [](CBodyView& v, PROP_EFFECTS_MSG& o) {
    if (!v.Open(GM_PROP_EFFECTS)) return false;
    for (size_t s = 0; s < 4; ++s) {
      Words(v, s * GAME_PROP_EFFECTS_PER_SEAT, o.anProp[s]);
      // The counts follow the four rows, at words 24 to 27, which is what makes the minimum 112
      // bytes.
      o.anCount[s] = v.Count(v.W(24 + s), 0, 1, GAME_PROP_EFFECTS_PER_SEAT, "道具效果数");
    }
    return true;
  });
}

bool ReadGameMsg(const CQMMessage& msg, int players, PROP_LIST_MSG* out) {
  return Read(msg, players, out, [](CBodyView& v, PROP_LIST_MSG& o) {
    if (!v.Open(GM_PROP_LIST)) return false;
    Words(v, 0, o.anValue);
    // The count is limited by capacity alone, as no array depends on it here. The tip text starts
    // right after it at byte 20.
    o.nCount = v.Count(v.W(4), 0, 1, GAME_PROP_LIST_CAPACITY, "道具数");
    v.Tail(20, &o.tip);
    return true;
  });
}

bool ReadGameMsg(const CQMMessage& msg, int players, PROP_USE_REPLY_MSG* out) {
  return Read(msg, players, out, [](CBodyView& v, PROP_USE_REPLY_MSG& o) {
    if (!v.Open(GM_PROP_USE_REPLY)) return false;
    o.nProp = v.W(0);
    o.nParamLow = v.W(1);
    o.nParamHigh = v.W(2);
    o.nStepKind = v.I(3);
    o.nSeconds = v.I(5);
    v.Text(24, 40, o.szUserId, sizeof o.szUserId);
    const int32_t n = v.I(16);
    // Tested before the cast to unsigned: -1 would become 4294967295 and be cut to the full number
    // of steps instead of none. The message is kept with nSteps at its cleared value.
    if (n < 0 || n > GAME_PROP_STEPS) {
      v.Note("使用步骤数%d不在0到4之间，不取步骤", n);
    } else {
      o.nSteps = v.Count(uint32_t(n), 68, sizeof(PROP_USE_STEP), GAME_PROP_STEPS, "使用步骤数");
    }
    for (size_t i = 0; i < o.nSteps; ++i) {
      PROP_USE_STEP& s = o.steps[i];
      // A step takes 7 words: its kind, its count and the selections. Step 1 starts at word 24,
      // which is byte 96, and this agrees with the byte offsets above and below only while
      // PROP_USE_STEP is 28 bytes.
      const size_t w = 17 + i * 7;
      s.nKind = v.W(w);
      s.nCount = static_cast<uint32_t>(v.Count(v.W(w + 1), 0, 1, GAME_PROP_SELECTIONS, "选择数"));
      for (size_t k = 0; k < GAME_PROP_SELECTIONS; ++k) s.anSelection[k] = v.I(w + 2 + k);
    }
    if (o.nStepKind == 0) {
      // One prompt a step after the records; a missing one stays empty.
      size_t at = 68 + o.nSteps * sizeof(PROP_USE_STEP);
      // Prompts are NUL-terminated and follow each other, so the next one begins past the text and
      // its NUL. With 2 steps the first starts at 68 + 56 = 124, and if it is 5 bytes long the
      // second starts at 130. The loop ends early when the body does.
      for (size_t i = 0; i < o.nSteps && at < v.BodySize(); ++i) {
        std::string prompt;
        v.Tail(at, &prompt);
        at += prompt.size() + 1;
        // A second reader over the string copies it into the fixed prompt field, so that a long
        // prompt is cut and terminated in the same way as other texts.
        CMsgReader cut(reinterpret_cast<const uint8_t*>(prompt.data()), prompt.size());
        cut.Text(prompt.size(), o.aszPrompt[i], sizeof o.aszPrompt[i]);
      }
    }
    return true;
  });
}

bool ReadGameMsg(const CQMMessage& msg, int players, PROP_RESULT_MSG* out) {
  return Read(msg, players, out, [](CBodyView& v, PROP_RESULT_MSG& o) {
    if (!v.Open(GM_PROP_RESULT)) return false;
    v.Text(0, 40, o.szUserId, sizeof o.szUserId);
    // Both seats are passed on as sent, without the table check, so a value outside the table does
    // not drop the message.
    o.nIconSeat = v.I(10);
    o.nEffectSeat = v.I(11);
    o.nProp = v.W(12);
    o.nSuppress = v.I(13);
    o.nResult = v.I(14);
    o.nReasons = v.W(15);
    o.nEffectCount = v.I(16);
    Words(v, 17, o.anValue);
    return true;
  });
}

bool ReadGameMsg(const CQMMessage& msg, int players, ADVERT_MSG* out) {
  return Read(msg, players, out, [](CBodyView& v, ADVERT_MSG& o) {
    if (!v.Open(PM_ADVERT)) return false;
    o.nKind = v.I(0);
    return true;
  });
}

bool ReadGameMsg(const CQMMessage& msg, int players, EXCHANGE_OFFER_MSG* out) {
  return Read(msg, players, out, [](CBodyView& v, EXCHANGE_OFFER_MSG& o) {
    if (!v.Open(PM_EXCHANGE_OFFER)) return false;
    o.nMinimum = v.I(0);
    o.nRate = v.I(1);
    return true;
  });
}

bool ReadGameMsg(const CQMMessage& msg, int players, EXCHANGE_REPLY_MSG* out) {
  return Read(msg, players, out, [](CBodyView& v, EXCHANGE_REPLY_MSG& o) {
    if (!v.Open(PM_EXCHANGE_REPLY)) return false;
    // The status comes from the message, and the view is filled whatever it is. A failed exchange
    // is therefore not dropped, and the caller has to look at nStatus.
    o.nStatus = v.Status();
    v.Text(0, GAME_USER_ID_WIDTH, o.szUserId, sizeof o.szUserId);
    o.nMoney = v.I(5);
    o.nBalance2 = v.I(6);
    return true;
  });
}

bool ReadGameMsg(const CQMMessage& msg, int players, NOTICE_MSG* out) {
  return Read(msg, players, out, [](CBodyView& v, NOTICE_MSG& o) {
    if (!v.Open(PM_NOTICE)) return false;
    o.nValue = v.I(0);
    // As with the table notice, the flag separates a notice without text from one with an empty
    // text.
    o.bHasText = v.BodySize() > 4;
    if (o.bHasText) v.Tail(4, &o.text);
    return true;
  });
}

bool ReadGameMsg(const CQMMessage& msg, int players, PLAYER_MONEY_MSG* out) {
  return Read(msg, players, out, [](CBodyView& v, PLAYER_MONEY_MSG& o) {
    if (!v.Open(PM_PLAYER_MONEY)) return false;
    v.Text(0, GAME_USER_ID_WIDTH, o.szUserId, sizeof o.szUserId);
    o.nMoney = v.I(5);
    return true;
  });
}

bool ReadGameMsg(const CQMMessage& msg, int players, CHARGE_OFFER_MSG* out) {
  return Read(msg, players, out, [](CBodyView& v, CHARGE_OFFER_MSG& o) {
    if (!v.Open(PM_CHARGE_OFFER)) return false;
    Words(v, 0, o.anAmount);
    // The 16-bit fields do not fit the word accessors, so they are loaded from the body directly.
    // That relies on Open having checked 16 bytes: three counts at 8, 10 and 12 and the selector
    // at 14.
    const uint8_t* b = v.Body();
    for (size_t i = 0; i < 3; ++i) o.anCount[i] = LoadLE16(b + 8 + 2 * i);
    o.nSelector = LoadLE16(b + 14);
    return true;
  });
}

bool ReadGameMsg(const CQMMessage& msg, int players, CHARGE_REPLY_MSG* out) {
  return Read(msg, players, out, [](CBodyView& v, CHARGE_REPLY_MSG& o) {
    if (!v.Open(PM_CHARGE_REPLY)) return false;
    o.nStatus = v.Status();
    v.Text(0, GAME_USER_ID_WIDTH, o.szUserId, sizeof o.szUserId);
    const uint8_t* b = v.Body();
    // The two counts share word 7, one in each half. The money follows at word 8, bytes 36 to 39
    // are skipped, and word 10 is split again into the third count and the selector.
    o.anCount[0] = LoadLE16(b + 28);
    o.anCount[1] = LoadLE16(b + 30);
    o.nMoney = v.I(8);
    o.nCount3 = LoadLE16(b + 40);
    o.nSelector = LoadLE16(b + 42);
    return true;
  });
}
