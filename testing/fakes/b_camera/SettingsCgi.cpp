/*
 * Adds the settings pages to a CgiResponder. Each handler reads the request's query and the
 * settings it is given, and answers with an HTTP reply. Changes go through the update callback
 * instead of the settings reference, which is const. The pages read back what the others stored,
 * so a test can write a value by one request and see it in the next.
 */
#include "b_camera/SettingsCgi.h"

#include <cstdlib>
#include <string>

#include "net/Base64.h"

namespace fakes {

namespace {

// The factory read and write both go by this list: keys outside it are neither stored nor shown,
// and its order is the order of the lines in the body.
const char* const kFactoryKeys[] = {"pid", "sn", "mid", "mac", "zk_ddns_svr", "zk_ddns_port", "zk_ddns_interval",
                                    "zk_ddns_name", "zk_ddns_user", "zk_ddns_pwd"};

bool BasicAuthorized(const CgiRequest& request, const CameraSettings& settings) {
  // The whole header value is compared, so the scheme must be spelled "Basic" with one space.
  return request.authorization == "Basic " + wvnet::Base64Encode(settings.user + ":" + settings.password);
}

std::string Refusal() { return HttpReply("401 Unauthorized", "<html><body>401 Unauthorized</body></html>"); }

// A missing key and a text that is no number both give 0.
int Number(const CgiRequest& request, const char* key) {
  auto at = request.query.find(key);
  return at == request.query.end() ? 0 : std::atoi(at->second.c_str());
}

std::string CameraParams(const CgiRequest&, const CameraSettings& s) {
  return HttpReply("200 OK", "var resolution=" + s.resolution + ";\r\nvar brightness=" + std::to_string(s.brightness) +
                                 ";\r\nvar contrast=" + std::to_string(s.contrast) + ";\r\nvar mode=" +
                                 std::to_string(s.mode) + ";\r\nvar flip=" + std::to_string(s.flip) + ";\r\n");
}

std::string AlarmParams(const CgiRequest&, const CameraSettings& s) {
  return HttpReply("200 OK", "var alias='cam';\r\nvar alarm_motion_armed=" + std::to_string(s.motionArmed) +
                                 ";\r\nvar alarm_input_armed=" + std::to_string(s.inputArmed) +
                                 ";\r\nvar alarm_sounddetect_armed=" + std::to_string(s.soundArmed) +
                                 ";\r\nvar alarm_iolinkage=" + std::to_string(s.ioLinkage) + ";\r\n");
}

std::string FactoryBody(const CameraSettings& s) {
  std::string body;
  for (const char* key : kFactoryKeys) {
    auto at = s.factory.find(key);
    // A parameter that has no value gets no line at all, not an empty one.
    if (at != s.factory.end()) body += std::string("var ") + key + "='" + at->second + "';\r\n";
  }
  return body;
}

}  // namespace

void RouteSettingsRequests(CgiResponder& cgi, SettingsUpdate update) {
  cgi.Route("/get_camera_params.cgi", &CameraParams);
  cgi.Route("/camera_control.cgi", [update](const CgiRequest& request, const CameraSettings&) {
    const int value = Number(request, "value");
    const int param = Number(request, "param");
    // The change refers to this handler's local values, so update has to run it before it returns.
    update([&](CameraSettings& s) {
      switch (param) {
        case 0: s.resolution = std::to_string(value); break;
        case 1: s.brightness = value; break;
        case 2: s.contrast = value; break;
        case 3: s.mode = value; break;
        case 5: s.flip = value; break;
        // Other numbers, such as 4, change nothing and still get "ok.".
        default: break;
      }
    });
    return HttpReply("200 OK", "ok.\r\n");
  });
  cgi.Route("/wifi_scan.cgi", [update](const CgiRequest&, const CameraSettings&) {
    // A scan is only counted; the result page serves the text set in wifiScanResult whether or not
    // a scan came first.
    update([](CameraSettings& s) { ++s.wifiScans; });
    return HttpReply("200 OK", "ok.\r\n");
  });
  cgi.Route("/get_wifi_scan_result.cgi",
            [](const CgiRequest&, const CameraSettings& s) { return HttpReply("200 OK", s.wifiScanResult); });
  cgi.Route("/get_params.cgi", &AlarmParams);
  cgi.Route("/set_alarm.cgi", [update](const CgiRequest& request, const CameraSettings&) {
    // All four switches are written each time. A request with only motion_armed=1 therefore sets
    // the other three to 0.
    update([&](CameraSettings& s) {
      s.motionArmed = Number(request, "motion_armed");
      s.inputArmed = Number(request, "input_armed");
      s.soundArmed = Number(request, "sounddetect_armed");
      s.ioLinkage = Number(request, "iolinkage");
    });
    return HttpReply("200 OK", "ok.\r\n");
  });
  // The brand request carries the account in its query; the factory read in its header.
  cgi.Route("/get_tiborv.cgi", [](const CgiRequest& request, const CameraSettings& s) {
    // The Authorization header alone decides which of the two requests this is.
    if (request.authorization.empty())
      return HttpReply("200 OK", "var mid=" + s.modelId + ";\r\nvar pid='P1';\r\n");
    if (!BasicAuthorized(request, s)) return Refusal();
    return HttpReply("200 OK", FactoryBody(s));
  });
  cgi.Route("/set_tiborv_factory_params.cgi", [update](const CgiRequest& request, const CameraSettings& s) {
    if (!BasicAuthorized(request, s)) return Refusal();
    update([&](CameraSettings& changed) {
      for (const char* key : kFactoryKeys) {
        auto at = request.query.find(key);
        // Keys missing from the query keep their earlier value, so a write may be partial.
        if (at != request.query.end()) changed.factory[key] = at->second;
      }
    });
    // The answer's text comes from the settings and does not affect what was stored.
    return HttpReply("200 OK", s.factoryWriteAnswer);
  });
  cgi.Route("/restore_factory.cgi", [update](const CgiRequest&, const CameraSettings&) {
    // Counted only; the stored settings stay as they are.
    update([](CameraSettings& s) { ++s.factoryResets; });
    return HttpReply("200 OK", "<html>rebooting</html>");
  });
}

}  // namespace fakes
