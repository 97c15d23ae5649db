#include "RtspLanSearch.h"

#include <string>

#include "SearchDestination.h"
#include "SearchReply.h"
#include "seams/LibraryMessageBox.h"

namespace cseries {
namespace {

// Each wait for a datagram is short, so a search that was replaced is noticed soon.
constexpr DWORD kReceiveSliceMs = 200;

void SetReceiveWait(SOCKET socket, DWORD milliseconds) {
  setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&milliseconds), sizeof milliseconds);
}

}  // namespace

CRtspLanSearch& LanSearch() {
  // Lives as long as the process: its receive thread may outlast any module object.
  static CRtspLanSearch* search = new CRtspLanSearch;
  return *search;
}

int CRtspLanSearch::Register(ResultTrampoline trampoline, void* module) {
  if (!trampoline) return 0;
  std::lock_guard<std::mutex> hold(mutex_);
  trampoline_ = trampoline;
  module_ = module;
  return 1;
}

SOCKET CRtspLanSearch::OpenSocket() {
  SOCKET socket = ::socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
  if (socket == INVALID_SOCKET) return INVALID_SOCKET;
  const BOOL on = TRUE;
  setsockopt(socket, SOL_SOCKET, SO_BROADCAST, reinterpret_cast<const char*>(&on), sizeof on);
  SetReceiveWait(socket, kReceiveSliceMs);
  sockaddr_in local{};
  local.sin_family = AF_INET;
  local.sin_addr.s_addr = htonl(INADDR_ANY);
  local.sin_port = htons(kLocalPort);
  if (bind(socket, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
    closesocket(socket);
    return INVALID_SOCKET;
  }
  return socket;
}

void CRtspLanSearch::CloseCurrent() {
  if (socket_ != INVALID_SOCKET) closesocket(socket_);
  socket_ = INVALID_SOCKET;
  ++generation_;
}

int CRtspLanSearch::StartSearch() {
  // One start at a time: the receive thread of the last search is waited for (without the
  // state lock, which it takes) before the next one starts.
  std::lock_guard<std::mutex> starting(startMutex_);
  sockaddr_in destination{};
  {
    std::lock_guard<std::mutex> hold(mutex_);
    if (!trampoline_) return 0;
    if (!camshared::ResolveSearchDestination(&destination, kCameraPort)) return 0;
    destination_ = destination;
    haveDestination_ = true;
    // A new search replaces the last one: its reader sees the new generation (within one
    // receive slice) and leaves this socket alone.
    CloseCurrent();
  }
  // A reader late past its bound owns nothing of the search but its copy of the job.
  if (!reader_.Stop(kReaderStopMs)) reader_.Abandon();
  std::lock_guard<std::mutex> hold(mutex_);
  const SOCKET socket = OpenSocket();
  if (socket == INVALID_SOCKET) return 0;
  if (sendto(socket, kSearchRequest, static_cast<int>(kSearchRequestLength), 0,
             reinterpret_cast<const sockaddr*>(&destination_), sizeof destination_) != static_cast<int>(kSearchRequestLength)) {
    closesocket(socket);
    return 0;
  }
  socket_ = socket;
  auto* job = new ReceiveJob{this, socket, generation_};
  if (!reader_.Start(ReceiveMain, job)) {
    delete job;
    CloseCurrent();
    return 0;
  }
  return 1;
}

DWORD WINAPI CRtspLanSearch::ReceiveMain(void* parameter) {
  ReceiveJob job = *static_cast<ReceiveJob*>(parameter);
  delete static_cast<ReceiveJob*>(parameter);
  job.search->Receive(job.socket, job.generation);
  return 0;
}

void CRtspLanSearch::Receive(SOCKET socket, uint64_t generation) {
  const DWORD start = GetTickCount();
  char datagram[kLargestDatagram + 1];
  while (GetTickCount() - start < kCollectMs) {
    {
      std::lock_guard<std::mutex> hold(mutex_);
      if (generation_ != generation) return;  // replaced: the socket is not ours any more
    }
    const int length = recv(socket, datagram, static_cast<int>(kLargestDatagram), 0);
    if (length > 0) Deliver(datagram, length);
  }
  std::lock_guard<std::mutex> hold(mutex_);
  if (generation_ == generation) CloseCurrent();
}

void CRtspLanSearch::Deliver(const char* datagram, int length) {
  ResultTrampoline trampoline;
  void* module;
  {
    std::lock_guard<std::mutex> hold(mutex_);
    trampoline = trampoline_;
    module = module_;
  }
  if (!trampoline) return;
  SearchReply reply = ParseSearchReply(std::string(datagram, static_cast<size_t>(length)));
  std::string empty4, empty5;
  char flag = reply.addressByDhcp ? 1 : 0;
  DeviceSearchBlock block{};
  block.items[DeviceSearchBlock::kName] = &reply.name[0];
  block.items[DeviceSearchBlock::kDeviceId] = &reply.deviceId[0];
  block.items[DeviceSearchBlock::kAddress] = &reply.address[0];
  block.items[DeviceSearchBlock::kPort] = &reply.port[0];
  block.items[DeviceSearchBlock::kReserved4] = &empty4[0];
  block.items[DeviceSearchBlock::kReserved5] = &empty5[0];
  block.items[DeviceSearchBlock::kRaw6] = &reply.appVersion[0];
  block.items[DeviceSearchBlock::kRaw7] = &reply.webVersion[0];
  block.items[DeviceSearchBlock::kMask] = &reply.mask[0];
  block.items[DeviceSearchBlock::kGateway] = &reply.gateway[0];
  block.items[DeviceSearchBlock::kDns] = &reply.dns[0];
  block.items[DeviceSearchBlock::kFlag] = &flag;
  // A client callback that throws stops receiving results (until it is registered again)
  // rather than ending the process on this thread.
  try {
    trampoline(module, block);
  } catch (...) {
    Unregister(trampoline, module);
  }
}

void CRtspLanSearch::Unregister(ResultTrampoline trampoline, void* module) {
  std::lock_guard<std::mutex> hold(mutex_);
  if (trampoline_ != trampoline || module_ != module) return;  // registered again meanwhile
  trampoline_ = nullptr;
  module_ = nullptr;
}

int CRtspLanSearch::SendNetworkSet(const NetworkConfig& record, size_t recordSize) {
  std::string request;
  if (!BuildNetworkSetRequest(record, recordSize, &request)) return 0;
  int result = 0;
  bool refused = false;
  SOCKET socket = INVALID_SOCKET;
  uint64_t generation = 0;
  sockaddr_in destination{};
  {
    std::lock_guard<std::mutex> hold(mutex_);
    if (haveDestination_) {
      // The setting takes the search's port: a search still collecting replies ends here.
      CloseCurrent();
      socket = OpenSocket();
      if (socket != INVALID_SOCKET) {
        // The socket is the current one while the reply is awaited, so a search started
        // meanwhile closes it (and so ends the wait) instead of waiting for this lock.
        socket_ = socket;
        generation = generation_;
        destination = destination_;
      }
    }
  }
  if (socket != INVALID_SOCKET) {
    // The reply is awaited without the lock: other search calls go on meanwhile.
    const int sent = sendto(socket, request.data(), static_cast<int>(request.size()), 0,
                            reinterpret_cast<const sockaddr*>(&destination), sizeof destination);
    result = sent == static_cast<int>(request.size()) ? 1 : 0;
    if (result) {
      SetReceiveWait(socket, kReplyWaitMs);
      char reply[kLargestDatagram + 1];
      const int length = recv(socket, reply, static_cast<int>(kLargestDatagram), 0);
      refused = length > 0 && std::string(reply, static_cast<size_t>(length)).find("errcode:1") != std::string::npos;
    }
    std::lock_guard<std::mutex> hold(mutex_);
    if (generation_ == generation) CloseCurrent();
  }
  if (refused) {
    // The refusal box stands without any of the search's locks held.
    const std::string shown = WithoutPassword(request);
    ShowLibraryMessageBox(nullptr, shown.c_str(), "", MB_OK);
    result = 0;
  }
  SecureZeroMemory(&request[0], request.size());
  return result;
}

}  // namespace cseries
