/*
 * Registers the camera's CGI answers on a responder. Each handler builds its reply from the
 * settings it is passed, mostly as JavaScript "var" lines, and makes changes only through the
 * update callback. Setting the alarm and restoring the factory state also require the account in
 * the query's loginuse and loginpas.
 */
#include "l_camera/LCameraCgi.h"

#include <cstdlib>
#include <string>

namespace fakes {

namespace {

// Keys that get_tiborv.cgi reads from the factory map. The model identifier mid is not among them,
// because that answer takes it from modelId.
const char* const kFactoryKeys[] = {"pid", "sn", "mac", "zk_ddns_svr", "zk_ddns_port", "zk_ddns_interval",
                                    "zk_ddns_name", "zk_ddns_user", "zk_ddns_pwd"};

std::string Value(const CgiRequest& request, const char* key) {
  auto at = request.query.find(key);
  return at == request.query.end() ? std::string() : at->second;
}

// A missing or non-numeric value counts as 0.
int Number(const CgiRequest& request, const char* key) { return std::atoi(Value(request, key).c_str()); }

// The count checks matter because Value gives an empty string for a missing key, which would match
// an empty password.
bool LoginUseMatches(const CgiRequest& request, const CameraSettings& s) {
  return request.query.count("loginuse") && request.query.count("loginpas") && Value(request, "loginuse") == s.user &&
         Value(request, "loginpas") == s.password;
}

std::string Refusal() { return HttpReply("401 Unauthorized", "<html><body>401 Unauthorized</body></html>"); }

}  // namespace

// The handlers keep copies of update, so whatever it captures must live as long as cgi can still
// call them.
void RouteLCameraRequests(CgiResponder& cgi, SettingsUpdate update) {
  RouteSettingsRequests(cgi, update);
  // The account was checked before the route is reached: the camera answers with it.
  cgi.Route("/login.cgi", [](const CgiRequest&, const CameraSettings& s) {
    return HttpReply("200 OK", "var result=0;\r\nvar loginuser=\"" + s.user + "\";\r\nvar loginpass=\"" + s.password +
                                   "\";\r\n");
  });
  cgi.Route("/get_camera_params.cgi", [](const CgiRequest&, const CameraSettings& s) {
    return HttpReply("200 OK", "var resolution=" + s.resolution + ";\r\nvar vbright=" + std::to_string(s.brightness) +
                                   ";\r\nvar vcontrast=" + std::to_string(s.contrast) + ";\r\nvar mode=" +
                                   std::to_string(s.mode) + ";\r\nvar flip=" + std::to_string(s.flip) + ";\r\n");
  });
  cgi.Route("/set_alarm.cgi", [update](const CgiRequest& request, const CameraSettings& s) {
    if (!LoginUseMatches(request, s)) return Refusal();
    // All three fields are written each time: a request with only motion_armed=1 arms motion and
    // sets the other two to 0.
    update([&](CameraSettings& changed) {
      changed.motionArmed = Number(request, "motion_armed");
      changed.inputArmed = Number(request, "input_armed");
      changed.ioLinkage = Number(request, "iolinkage");
    });
    return HttpReply("200 OK", "ok.\r\n");
  });
  cgi.Route("/get_tiborv.cgi", [](const CgiRequest&, const CameraSettings& s) {
    // modelId goes out as it stands and must bring its own quotes, as in var mid="wardcams";
    std::string body = "var mid=" + s.modelId + ";\r\n";
    for (const char* key : kFactoryKeys) {
      auto at = s.factory.find(key);
      // A key that was never set is left out of the answer, not sent as an empty string.
      if (at != s.factory.end()) body += std::string("var ") + key + "=\"" + at->second + "\";\r\n";
    }
    return HttpReply("200 OK", body);
  });
  cgi.Route("/set_tiborv_factory_params.cgi", [update](const CgiRequest& request, const CameraSettings& s) {
    // Only keys present in the query are written and the rest keep their values. A key sent with
    // an empty value does overwrite.
    update([&](CameraSettings& changed) {
      for (const char* key : {"pid", "sn", "mid", "mac", "zk_ddns_svr", "zk_ddns_port", "zk_ddns_interval",
                              "zk_ddns_name", "zk_ddns_user", "zk_ddns_pwd"}) {
        auto at = request.query.find(key);
        if (at != request.query.end()) changed.factory[key] = at->second;
      }
    });
    // The answer text comes from the settings, so a test can choose it. The values above are
    // stored whatever it says.
    return HttpReply("200 OK", s.factoryWriteAnswer);
  });
  cgi.Route("/restore_factory.cgi", [update](const CgiRequest& request, const CameraSettings& s) {
    if (!LoginUseMatches(request, s)) return Refusal();
    // A reset is only counted, and the other settings stay as they were.
    update([](CameraSettings& changed) { ++changed.factoryResets; });
    return HttpReply("200 OK", "<html>rebooting</html>");
  });
}

}  // namespace fakes
