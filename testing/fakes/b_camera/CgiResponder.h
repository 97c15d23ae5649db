#pragma once
#include <functional>
#include <map>
#include <string>

#include "b_camera/CameraSettings.h"

namespace fakes {

// A parsed CGI request line: method, path and the query's values (percent-decoded).
struct CgiRequest {
  std::string method;
  std::string path;
  std::map<std::string, std::string> query;
  std::string authorization;  // the "Authorization:" header's value, if any
};

bool ParseCgiRequest(const std::string& text, CgiRequest* out);

// Answers the camera's CGI requests, one handler per path. Requests that carry user= and pwd=
// are checked against the account first and refused with 401.
class CgiResponder {
 public:
  using Handler = std::function<std::string(const CgiRequest&, const CameraSettings&)>;

  CgiResponder();
  // Adds or replaces the handler of a path (later features add their own).
  void Route(const std::string& path, Handler handler);
  std::string Answer(const std::string& requestText, const CameraSettings& settings) const;

 private:
  std::map<std::string, Handler> routes_;
};

std::string HttpReply(const std::string& status, const std::string& body);

}  // namespace fakes
