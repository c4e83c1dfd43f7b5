/*
 * Gathers the bytes of one message at a time and inflates a compressed body before handing the
 * message over. The first 8 bytes land in m_head; HeaderDone reads the length from them and
 * allocates the block for the whole message, and MessageDone passes that block to a CQMMessage.
 * m_state gates the steps: a complete message blocks further input until Take(), an error until
 * Reset().
 */
#include "platform/net/MsgAssembler.h"

#include <cstdlib>
#include <cstring>
#include <utility>

#include "base/InflateLimit.h"
#include "base/LogFile.h"

// *out is emptied before msg is read, so the two must not be the same object. Any result but
// EXPAND_OK leaves it empty.
ExpandResult ExpandMessage(const CQMMessage& msg, const UncompressFn& uncompress, CQMMessage* out) {
  *out = CQMMessage();
  const uint32_t id = msg.Id();
  if (!msg || !MsgIsCompressed(id)) return ExpandResult::EXPAND_NOT_COMPRESSED;
  const size_t head = msg.HeaderSize();
  const size_t length = msg.BodySize();
  if (length < 4) return ExpandResult::EXPAND_TOO_SHORT;
  const uint8_t* body = msg.Body();
  const uint32_t expanded = LoadLE32(body);
  if (expanded > MSG_MAX_EXPANDED_BODY) return ExpandResult::EXPAND_TOO_LARGE;
  if (!uncompress || expanded > InflateLimit(length - 4)) return ExpandResult::EXPAND_FAILED;
  // The destination holds one byte more than stated, so that a stream that
  // goes on past the stated size is seen however the binding treats a full
  // (or empty) destination: only a stream that ends exactly there is taken.
  MsgBlockPtr block(static_cast<uint8_t*>(std::malloc(head + expanded + 1)));
  if (!block) return ExpandResult::EXPAND_NO_MEMORY;
  unsigned long produced = expanded + 1;
  // With a stated size of 100 the call gets room for 101 bytes: a longer stream fails or reports
  // 101, a shorter one reports less, and neither passes the compare.
  if (uncompress(block.get() + head, &produced, body + 4, static_cast<unsigned long>(length - 4)) != 0 ||
      produced != expanded)
    return ExpandResult::EXPAND_FAILED;
  std::memcpy(block.get(), msg.Block(), head);  // status word kept
  StoreLE32(block.get(), id & ~MSG_COMPRESSED_BIT);
  StoreLE32(block.get() + 4, expanded);
  *out = CQMMessage(std::move(block), head + expanded);
  return ExpandResult::EXPAND_OK;
}

CMsgAssembler::CMsgAssembler(UncompressFn uncompress) : m_uncompress(std::move(uncompress)) {}

CMsgAssembler::~CMsgAssembler() { std::free(m_block); }

void CMsgAssembler::Reset() {
  std::free(m_block);
  m_block = nullptr;
  m_done = CQMMessage();
  m_total = 0;
  m_fill = 0;
  m_state = ASSEMBLY_NEED_MORE;
}

size_t CMsgAssembler::Wanted() const {
  if (m_state != ASSEMBLY_NEED_MORE) return 0;
  if (!m_block) return MSG_SHORT_HEADER - m_fill;
  return m_total - m_fill;
}

// The address moves from m_head to m_block once the eighth byte is committed, so ask again before
// each read.
uint8_t* CMsgAssembler::Space() { return (m_block ? m_block : m_head) + m_fill; }

// The state sticks: Wanted() then gives 0 and Take() an empty message, so it takes Reset() to
// start again.
CMsgAssembler::Status CMsgAssembler::Fail(Status s) {
  std::free(m_block);
  m_block = nullptr;
  m_state = s;
  return s;
}

CMsgAssembler::Status CMsgAssembler::Commit(size_t n) {
  if (m_state != ASSEMBLY_NEED_MORE) return m_state;
  if (n == 0) return m_state;
  if (n > Wanted()) {
    g_LogFile.Log("【CMsgAssembler::Commit】读入%u字节，超过所需的%u字节", unsigned(n), unsigned(Wanted()));
    return Fail(ASSEMBLY_BAD_LENGTH);
  }
  m_fill += n;
  if (!m_block) return m_fill == MSG_SHORT_HEADER ? HeaderDone() : ASSEMBLY_NEED_MORE;
  return m_fill == m_total ? MessageDone() : ASSEMBLY_NEED_MORE;
}

CMsgAssembler::Status CMsgAssembler::HeaderDone() {
  const uint32_t id = LoadLE32(m_head);
  const uint32_t length = LoadLE32(m_head + 4);
  if (length > MSG_MAX_RECEIVED_BODY) {
    g_LogFile.Log("【CMsgAssembler】消息(0x%08X)长度%u超出上限%u，断开连接", id, length,
                  unsigned(MSG_MAX_RECEIVED_BODY));
    return Fail(ASSEMBLY_BAD_LENGTH);
  }
  m_total = MsgHeaderSize(id) + size_t(length);
  m_block = static_cast<uint8_t*>(std::malloc(m_total));
  if (!m_block) {
    g_LogFile.Log("【CMsgAssembler】消息(0x%08X)分配%u字节失败", id, unsigned(m_total));
    return Fail(ASSEMBLY_NO_MEMORY);
  }
  std::memcpy(m_block, m_head, MSG_SHORT_HEADER);
  // A short header with length 0 is already whole at 8 bytes. It must finish here, since Wanted()
  // would be 0 and no later Commit could complete it.
  return m_fill == m_total ? MessageDone() : ASSEMBLY_NEED_MORE;
}

CMsgAssembler::Status CMsgAssembler::MessageDone() {
  CQMMessage whole(MsgBlockPtr(m_block), m_total);
  // The message owns the block now; left set, m_block would be freed a second time by Fail or the
  // destructor.
  m_block = nullptr;
  const uint32_t id = whole.Id();
  if (MsgIsCompressed(id)) {
    CQMMessage expanded;
    const ExpandResult r = ExpandMessage(whole, m_uncompress, &expanded);
    if (r != ExpandResult::EXPAND_OK) {
      g_LogFile.Log("【CMsgAssembler】压缩消息(0x%08X，%u字节)无法解压(%d)，断开连接", id,
                    unsigned(whole.BodySize()), int(r));
      return Fail(r == ExpandResult::EXPAND_NO_MEMORY ? ASSEMBLY_NO_MEMORY : ASSEMBLY_BAD_COMPRESSED);
    }
    whole = std::move(expanded);
  }
  m_done = std::move(whole);
  m_state = ASSEMBLY_COMPLETE;
  return ASSEMBLY_COMPLETE;
}

// One call stops at the end of the first 8 bytes: of 30 bytes for a fresh message it takes 8, so
// the caller loops with the rest.
size_t CMsgAssembler::Feed(const void* data, size_t n, Status* status) {
  size_t take = Wanted();
  if (take > n) take = n;
  if (take) std::memcpy(Space(), data, take);
  Status s = take ? Commit(take) : m_state;
  if (status) *status = s;
  return take;
}

CQMMessage CMsgAssembler::Take() {
  if (m_state != ASSEMBLY_COMPLETE) return CQMMessage();
  m_total = 0;
  m_fill = 0;
  m_state = ASSEMBLY_NEED_MORE;
  return std::move(m_done);
}
