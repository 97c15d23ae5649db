#pragma once
#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "b_camera/SearchResponder.h"

namespace fakes {

// The web pages of a C-series camera, to be served on its RTSP port (FakeRtspCamera::SetWebPages):
// the identity and factory page, the factory write ("ok"), the Wi-Fi router list, the alarm
// switches, the reset (401 for a wrong account) and the PTZ move; every other page is answered
// with an empty 200.
class CCameraPages {
 public:
  CCameraPages(std::string user, std::string password) : user_(std::move(user)), password_(std::move(password)) {}

  std::string Answer(const std::string& request) const;
  void SetBrand(const std::string& brand);
  // The identity page's body after the brand line ("var pid='..';" and the rest).
  void SetFactoryBody(const std::string& body);
  void SetRouters(const std::string& routersXml);

 private:
  bool AccountInCookie(const std::string& request) const;

  const std::string user_;
  const std::string password_;
  mutable std::mutex mutex_;
  std::string brand_ = "wardcams";
  std::string factoryBody_ =
      "var pid='P-7';\r\nvar sn='SN123';\r\nvar mac='00:11:22:33:44:55';\r\nvar mac2='66:77:88:99:AA:BB';\r\n"
      "var zk_ddns_svr='ddns.example';\r\nvar zk_ddns_port=8080;\r\nvar zk_ddns_interval=x;\r\n"
      "var zk_ddns_name='cam7';\r\nvar zk_ddns_user='du';\r\nvar zk_ddns_pwd='dp';\r\n";
  std::string routers_;
};

// A C-series camera's side of the LAN search on a UDP port: answers the 32-byte probe with the
// replies it was given and a network setting with "errcode:0" or, when refusing, "errcode:1".
class CSearchResponder {
 public:
  CSearchResponder(const char* bindAddress, unsigned short port);
  bool Ok() const { return responder_.Ok(); }
  std::string Destination() const { return responder_.Destination(); }
  void AddReply(const std::string& text);
  void SetRefusing(bool refusing) { refusing_ = refusing; }
  std::vector<SearchResponder::Datagram> Received() const { return responder_.Received(); }

 private:
  SearchResponder responder_;
  std::atomic<bool> refusing_{false};
};

}  // namespace fakes
