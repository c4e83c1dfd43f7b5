// The portable wire core of the connection, in one include, and how the
// Win32 connection class (CQMSocket) wires it to its socket.
//
// Receiving (OnReceive, one read per read event):
//   - nonzero error: OnClose(error). Notifications off: note the pending read.
//   - FIONREAD gives what is waiting; none: re-arm notifications and stop.
//   - read min(m_asm.Wanted(), waiting) bytes with Receive (which runs the
//     receive transform) straight into m_asm.Space(), then m_asm.Commit(got):
//       ASSEMBLY_NEED_MORE       wait for the next event;
//       ASSEMBLY_COMPLETE       CQMMessage m = m_asm.Take(); then m_slots.Offer(m):
//                       OFFER_TAKEN ends the handling (a waiter owns it), OFFER_DISPATCH
//                       calls OnMsg(m), the message object itself, which
//                       is freed when m goes out of scope;
//       ASSEMBLY_BAD_LENGTH / ASSEMBLY_BAD_COMPRESSED
//                       OnClose(NET_ERR_PROTOCOL): string 29906;
//       ASSEMBLY_NO_MEMORY       OnClose(last error).
//     The assembler is given the uncompress binding at construction; the
//     binding loads "QMZip.dll" lazily and answers nonzero when it is absent.
//   - ResetState calls m_asm.Reset() and m_slots.Clear().
//   Because Wanted() never reaches past the current message, at most one
//   message completes per event and the receive transform sees the stream
//   cut exactly at message ends.
//
// Sending (SendMsg(message, reply, replyId)):
//   - MsgSendSizeOk(message, &total) false: box IDS_NET_MSG_TOO_LONG
//     (MB_ICONINFORMATION), refuse; else Send(message, total).
//   - a wait: slot = m_slots.Acquire(ExpectedReplyId(id, replyId),
//     reply != marker 1); -1: OnClose(last error), refuse.
//     IsLogonRequest(id) sets the logon-exchange-busy flag.
//   - loop until m_slots.Received(slot): WaitStep(m_wait, &start, true,
//     hooks) (hooks: GetTickCount, the box with string 29910, QMPumpMessage,
//     Sleep); 0 = give up (m_slots.Release(slot), OnClose unless marker 1,
//     last error NET_ERR_WAIT_FAILED).
//   - received: CQMMessage r = m_slots.Release(slot) goes to the caller.
//
// Errors: ReportError(error) shows ReportErrorStringId(error, messages
// on, declined) with MB_ICONEXCLAMATION when it is not 0.
//
// Bodies: handlers read with CMsgReader(msg) over the message object and
// build with CMsgWriter; a body too short for its fields is logged with
// QMLogBadBody and dropped.
#pragma once

#include "base/MsgBody.h"
#include "base/MsgHeader.h"
#include "base/QMMessage.h"
#include "platform/net/MsgAssembler.h"
#include "platform/net/NetErrors.h"
#include "platform/net/WaitSlots.h"
#include "platform/net/WaitStep.h"
