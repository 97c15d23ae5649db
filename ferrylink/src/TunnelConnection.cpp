/*
 * Runs the overlapped receive and the chain of sends on one accepted socket. QueueSend starts a
 * send only when none is outstanding; CompleteSend then carries the chain on from the completion
 * side until the queue is empty. Since those calls and Close can come from different threads, each
 * takes lock_. Every posted operation adds one to outstanding_ and stores a reference to the
 * connection in its IoContext; whoever handles the completion takes both back.
 */
#include "TunnelConnection.h"

#include <algorithm>
#include <new>

#include "ByteSearch.h"
#include "ResponseLength.h"

namespace ferrylink {

TunnelConnection::TunnelConnection(SOCKET socket, std::atomic<long>& outstanding)
    : outstanding_(outstanding), socket_(socket) {
  receive_.operation = IoContext::Operation::Receive;
  send_.operation = IoContext::Operation::Send;
}

TunnelConnection::~TunnelConnection() { Close(false); }

bool TunnelConnection::PostReceive() {
  std::lock_guard<std::mutex> hold(lock_);
  if (closed_) return false;
  ZeroMemory(&receive_.overlapped, sizeof receive_.overlapped);
  // Owner and count are set before the call because another thread may handle the completion
  // before WSARecv returns.
  receive_.owner = shared_from_this();
  ++outstanding_;
  WSABUF buffer{ULONG(kReceiveSize), reinterpret_cast<char*>(receiveArea_)};
  DWORD received = 0, flags = 0;
  if (WSARecv(socket_, &buffer, 1, &received, &flags, &receive_.overlapped, nullptr) ==
          SOCKET_ERROR &&
      WSAGetLastError() != WSA_IO_PENDING) {
    // A receive refused at once queues no completion, so its reference and count are taken back
    // here.
    receive_.owner.reset();
    --outstanding_;
    return false;
  }
  return true;
}

bool TunnelConnection::QueueSend(const uint8_t* bytes, size_t length) {
  std::lock_guard<std::mutex> hold(lock_);
  if (closed_) return false;
  if (length == 0) return true;
  // The unsent rest of sending_ counts too: with 4,190,000 bytes waiting, 4,304 more just fit and
  // 4,305 are refused.
  if (queuedBytes_ + (sending_.size() - sendDone_) + length > kMostQueuedBytes) return false;
  try {
    sendQueue_.emplace_back(bytes, bytes + length);
  } catch (const std::bad_alloc&) {
    return false;
  }
  queuedBytes_ += length;
  if (sendOutstanding_) return true;
  return PostSendLocked();
}

bool TunnelConnection::PostSendLocked() {
  // True also before the first send, when both are 0. Otherwise a partial send goes on: 600 of
  // 1000 bytes sent leaves 400 to post from offset 600.
  if (sendDone_ == sending_.size()) {
    if (sendQueue_.empty()) {
      sendOutstanding_ = false;
      return true;
    }
    sending_ = std::move(sendQueue_.front());
    sendQueue_.pop_front();
    queuedBytes_ -= sending_.size();
    sendDone_ = 0;
  }
  ZeroMemory(&send_.overlapped, sizeof send_.overlapped);
  send_.owner = shared_from_this();
  sendOutstanding_ = true;
  ++outstanding_;
  WSABUF buffer{ULONG(sending_.size() - sendDone_),
                reinterpret_cast<char*>(sending_.data() + sendDone_)};
  DWORD sent = 0;
  if (WSASend(socket_, &buffer, 1, &sent, 0, &send_.overlapped, nullptr) == SOCKET_ERROR &&
      WSAGetLastError() != WSA_IO_PENDING) {
    send_.owner.reset();
    sendOutstanding_ = false;
    --outstanding_;
    return false;
  }
  return true;
}

TunnelConnection::AfterSend TunnelConnection::CompleteSend(DWORD sent) {
  std::lock_guard<std::mutex> hold(lock_);
  sendOutstanding_ = false;
  if (closed_) return AfterSend::Close;
  sendDone_ += sent;
  if (sendDone_ >= sending_.size()) {
    sendDone_ = sending_.size();
    // Must run before PostSendLocked, which replaces sending_ with the next queued bytes.
    NoteAnswerSent();
    if (sendQueue_.empty()) {
      return closeWhenSent_ && bodyOwed_ == 0 ? AfterSend::CloseGracefully : AfterSend::KeepOpen;
    }
  }
  return PostSendLocked() ? AfterSend::KeepOpen : AfterSend::Close;
}

void TunnelConnection::NoteAnswerSent() {
  if (ContainsText(sending_.data(), sending_.size(), "Connection: close") &&
      !ContainsText(sending_.data(), sending_.size(), "Connection: Keep-Alive")) {
    closeWhenSent_ = true;
    // An answer longer than one relay record goes on in later records: the close waits for
    // the body its headers declare.
    bodyOwed_ = BodyBytesBeyond(sending_.data(), sending_.size());
  } else if (closeWhenSent_) {
    // With 2000 body bytes owed, sends of 1200 and 800 bring this to 0. The min keeps the unsigned
    // count from wrapping when more is sent than was owed.
    bodyOwed_ -= std::min(bodyOwed_, sending_.size());
  }
}

bool TunnelConnection::Close(bool graceful) {
  std::lock_guard<std::mutex> hold(lock_);
  if (closed_) return false;
  closed_ = true;
  // Closing alone does not end an overlapped send to a peer that does not read (Wine never
  // completes it); cancelled, every operation completes at once. A graceful close comes only
  // once every send has completed: what they sent is still delivered.
  CancelIoEx(reinterpret_cast<HANDLE>(socket_), nullptr);
  if (graceful) shutdown(socket_, SD_SEND);
  closesocket(socket_);
  socket_ = INVALID_SOCKET;
  // sending_ is left alone, as a cancelled send may still use its memory until it completes.
  sendQueue_.clear();
  queuedBytes_ = 0;
  return true;
}

}  // namespace ferrylink
