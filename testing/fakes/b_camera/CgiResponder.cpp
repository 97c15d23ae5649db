/*
 * Answers the fake camera's HTTP requests from their raw text. Answer parses the request, checks
 * credentials in the query, and then hands it to the handler registered for its path, along with
 * the current settings.
 */
#include "b_camera/CgiResponder.h"

namespace fakes {

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::string PercentDecode(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // A percent sign without two hex digits after it is kept as it is: "%41" becomes "A", while
    // "%4" at the end stays "%4".
    if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
      out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

std::string DecoderControl(const CgiRequest&, const CameraSettings&) { return HttpReply("200 OK", "ok.\r\n"); }

}  // namespace

std::string HttpReply(const std::string& status, const std::string& body) {
  return "HTTP/1.1 " + status + "\r\nServer: fake camera\r\nContent-Type: text/plain\r\nContent-Length: " +
         std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

// Returns false when the first line has no space, and leaves out untouched then. A missing HTTP
// version is accepted.
bool ParseCgiRequest(const std::string& text, CgiRequest* out) {
  const size_t lineEnd = text.find("\r\n");
  const std::string line = text.substr(0, lineEnd);
  const size_t firstSpace = line.find(' ');
  if (firstSpace == std::string::npos) return false;
  const size_t secondSpace = line.find(' ', firstSpace + 1);
  const std::string target = line.substr(firstSpace + 1, secondSpace == std::string::npos
                                                             ? std::string::npos
                                                             : secondSpace - firstSpace - 1);
  CgiRequest request;
  request.method = line.substr(0, firstSpace);
  const size_t question = target.find('?');
  request.path = target.substr(0, question);
  if (question != std::string::npos) {
    const std::string query = target.substr(question + 1);
    size_t start = 0;
    while (start <= query.size()) {
      size_t end = query.find('&', start);
      if (end == std::string::npos) end = query.size();
      const std::string pair = query.substr(start, end - start);
      const size_t equals = pair.find('=');
      // Empty pairs, as in "a=1&&b=2", are skipped. A name without "=" gets an empty value, and a
      // repeated name keeps its last value.
      if (!pair.empty())
        request.query[pair.substr(0, equals)] = equals == std::string::npos ? "" : PercentDecode(pair.substr(equals + 1));
      start = end + 1;
    }
  }
  const size_t auth = text.find("\r\nAuthorization: ");
  if (auth != std::string::npos) {
    // 17 is the length of the searched text, from the line break to the space after the colon.
    const size_t begin = auth + 17;
    request.authorization = text.substr(begin, text.find("\r\n", begin) - begin);
  }
  *out = request;
  return true;
}

CgiResponder::CgiResponder() {
  Route("/decoder_control.cgi", &DecoderControl);
}

// A second handler for the same path replaces the first.
void CgiResponder::Route(const std::string& path, Handler handler) { routes_[path] = std::move(handler); }

std::string CgiResponder::Answer(const std::string& requestText, const CameraSettings& settings) const {
  CgiRequest request;
  if (!ParseCgiRequest(requestText, &request)) return HttpReply("400 Bad Request", "");
  auto user = request.query.find("user");
  auto password = request.query.find("pwd");
  // Credentials are checked when either one is present, and then both must match. A request with
  // neither goes on to its handler, which can look at the authorization header itself.
  if (user != request.query.end() || password != request.query.end()) {
    const bool good = user != request.query.end() && password != request.query.end() &&
                      user->second == settings.user && password->second == settings.password;
    if (!good) return HttpReply("401 Unauthorized", "<html><body>401 Unauthorized</body></html>");
  }
  // Looked up after the credentials, so a wrong password on an unknown path gives 401, not 404.
  auto route = routes_.find(request.path);
  if (route == routes_.end()) return HttpReply("404 Not Found", "");
  return route->second(request, settings);
}

}  // namespace fakes
