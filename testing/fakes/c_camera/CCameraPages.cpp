/*
 * Plays a C-series camera in two separate parts. CCameraPages turns a raw HTTP request into a
 * complete reply, choosing by path and, on two of the pages, by the account in the request.
 * CSearchResponder puts its own answer rule on a SearchResponder, which does the socket work and
 * keeps the datagrams.
 */
#include "c_camera/CCameraPages.h"

namespace fakes {
namespace {

std::string Reply(const std::string& status, const std::string& body) {
  return "HTTP/1.1 " + status + "\r\nContent-Type: text/plain\r\nContent-Length: " + std::to_string(body.size()) +
         "\r\nConnection: close\r\n\r\n" + body;
}

std::string PathOf(const std::string& request) {
  // "GET /reset.xml?a=1 HTTP/1.1" gives "/reset.xml". Without a space, find gives npos and the + 1
  // wraps to 0, so the search starts at the beginning.
  const size_t begin = request.find(' ') + 1;
  const size_t end = request.find_first_of("? ", begin);
  return request.substr(begin, end - begin);
}

std::vector<uint8_t> Bytes(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

}  // namespace

void CCameraPages::SetBrand(const std::string& brand) {
  std::lock_guard<std::mutex> hold(mutex_);
  brand_ = brand;
}

void CCameraPages::SetFactoryBody(const std::string& body) {
  std::lock_guard<std::mutex> hold(mutex_);
  factoryBody_ = body;
}

void CCameraPages::SetRouters(const std::string& routersXml) {
  std::lock_guard<std::mutex> hold(mutex_);
  routers_ = routersXml;
}

bool CCameraPages::AccountInCookie(const std::string& request) const {
  // The closing semicolon is part of the match, so a longer password that begins with the right
  // one is refused.
  return request.find("usr=" + user_ + "; pwd=" + password_ + ";") != std::string::npos;
}

std::string CCameraPages::Answer(const std::string& request) const {
  std::lock_guard<std::mutex> hold(mutex_);
  const std::string path = PathOf(request);
  if (path == "/get_tiborv.cgi") {
    if (!AccountInCookie(request)) return Reply("401 Unauthorized", "");
    return Reply("200 OK", "var mid='" + brand_ + "';\r\n" + factoryBody_);
  }
  if (path == "/reset.xml") return AccountInCookie(request) ? Reply("200 OK", "<Result>0</Result>") : Reply("401 Unauthorized", "");
  if (path == "/set_tiborv_factory_params.cgi") return Reply("200 OK", "ok");
  if (path == "/GetWifiRouterList.xml") return Reply("200 OK", "<RouterList>" + routers_ + "</RouterList>");
  return Reply("200 OK", "");
}

CSearchResponder::CSearchResponder(const char* bindAddress, unsigned short port) : responder_(bindAddress, port) {
  // The rule runs on the responder's thread with the responder's lock held, so it must not call
  // back into responder_.
  responder_.SetAnswerRule([this](const std::vector<uint8_t>& datagram, const std::vector<std::vector<uint8_t>>& replies) {
    const std::string text(datagram.begin(), datagram.end());
    // The probe has to match in full, all 32 bytes; any other text that is no network setting gets
    // no answer.
    if (text == "IPCamSearch\r\nVersion:1\r\nnSeq:1\r\n") return replies;
    if (text.compare(0, 17, "IPCamSetNetConfig") == 0)
      return std::vector<std::vector<uint8_t>>{Bytes(refusing_ ? "errcode:1\r\n" : "errcode:0\r\n")};
    return std::vector<std::vector<uint8_t>>{};
  });
}

void CSearchResponder::AddReply(const std::string& text) { responder_.AddAnswer(Bytes(text)); }

}  // namespace fakes
