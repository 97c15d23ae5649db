/*
 * Turns camera operations into request text and carries out one request and reply over TCP. The
 * builders only format and return strings, so they can be called in any order; ExchangeCgi alone
 * touches the network. kLSeries picks between the two camera families at compile time, and the
 * branches differ in parameter names, argument order and where the account goes. Text passed in as
 * query or suffix is inserted as it stands, so its producer must already have encoded it.
 */
#include "CgiRequests.h"

#include <cstdio>

#include "CgiText.h"
#include "HttpTcpClient.h"
#include "SeriesTraits.h"
#include "net/Base64.h"

namespace bseries {

namespace {

// Runs snprintf twice with the same arguments: once to measure, once to write. The arguments must
// match the placeholders in type and order, and strings must come as char pointers.
template <typename... Args>
std::string Format(const char* format, Args... args) {
  const int needed = std::snprintf(nullptr, 0, format, args...);
  // A negative count is an encoding error and zero an empty text; both give an empty string.
  if (needed <= 0) return std::string();
  // The extra character holds snprintf's terminating NUL, which the resize then drops: "a=%i" with
  // 12 needs 4, gets a buffer of 5 and returns the 4 characters "a=12".
  std::string text(static_cast<size_t>(needed) + 1, '\0');
  std::snprintf(&text[0], text.size(), format, args...);
  text.resize(static_cast<size_t>(needed));
  return text;
}

// Without the encoding, a password such as "a&b" would end at the '&' and start another parameter.
// The result is a temporary: its c_str() lives until the end of the calling statement, which
// covers both passes in Format.
std::string Q(const std::string& value) { return PercentEncode(value); }

// Takes the raw values, not percent-encoded ones. Basic authorization splits at the first colon,
// so the user name must not contain one.
std::string BasicCredentials(const std::string& user, const std::string& password) {
  return wvnet::Base64Encode(user + ":" + password);
}

}  // namespace

std::string CameraParamsRequest(const std::string& user, const std::string& password) {
  return Format("GET /get_camera_params.cgi?user=%s&pwd=%s HTTP/1.1\r\n\r\n", Q(user).c_str(), Q(password).c_str());
}

std::string LoginRequest(const std::string& user, const std::string& password) {
  return Format("GET /login.cgi?user=%s&pwd=%s HTTP/1.1\r\n\r\n", Q(user).c_str(), Q(password).c_str());
}

std::string LiveStreamRequest(const std::string& user, const std::string& password) {
  return Format("GET /livestream.cgi?user=%s&pwd=%s&streamid=3&audio=0&filename=\r\n\r\n", Q(user).c_str(),
                Q(password).c_str());
}

std::string AudioStreamRequest(const std::string& user, const std::string& password) {
  return Format("GET /audiostream.cgi?user=%s&pwd=%s&streamid=1\r\n\r\n", Q(user).c_str(), Q(password).c_str());
}

std::string BrandRequest(const std::string& user, const std::string& password) {
  return Format("GET /get_tiborv.cgi?user=%s&pwd=%s HTTP/1.1\r\n\r\n", Q(user).c_str(), Q(password).c_str());
}

std::string CameraControlRequest(const std::string& query, const std::string& user, const std::string& password) {
  // query is an argument, not part of the format, so its own percent signs stay literal. It needs
  // no '&' at either end: the format adds the one before user.
  return Format("GET /camera_control.cgi?%s&user=%s&pwd=%s HTTP/1.1\r\n\r\n", query.c_str(), Q(user).c_str(),
                Q(password).c_str());
}

std::string WifiScanRequest(const std::string& user, const std::string& password) {
  return Format("GET /wifi_scan.cgi?&user=%s&pwd=%s HTTP/1.1\r\n\r\n", Q(user).c_str(), Q(password).c_str());
}

std::string WifiScanResultRequest(const std::string& user, const std::string& password) {
  return Format("GET /get_wifi_scan_result.cgi?&user=%s&pwd=%s HTTP/1.1\r\n\r\n", Q(user).c_str(),
                Q(password).c_str());
}

std::string ParamsRequest(const std::string& user, const std::string& password) {
  return Format("GET /get_params.cgi?user=%s&pwd=%s HTTP/1.1\r\n\r\n", Q(user).c_str(), Q(password).c_str());
}

std::string SetAlarmRequest(int motion, int input, int sound, int ioLinkage, const std::string& user,
                            const std::string& password) {
  // Only the taken branch uses all its inputs: sound has no placeholder in the L request. The
  // account comes first there and last in the other, so the argument lists are not
  // interchangeable.
  if constexpr (kLSeries) {
    return Format(
        "GET /set_alarm.cgi?loginuse=%s&loginpas=%s&motion_armed=%i&input_armed=%i&motion_sensitivity=1&iolinkage=%i"
        "&mail=0&ioin_level=0&ioout_level=0&upload_interval=0&schedule_enable=1"
        "&schedule_sun_0=-1&schedule_sun_1=-1&schedule_sun_2=-1&schedule_mon_0=-1&schedule_mon_1=-1"
        "&schedule_mon_2=-1&schedule_tue_0=-1&schedule_tue_1=-1&schedule_tue_2=-1&schedule_wed_0=-1"
        "&schedule_wed_1=-1&schedule_wed_2=-1&schedule_thu_0=-1&schedule_thu_1=-1&schedule_thu_2=-1"
        "&schedule_fri_0=-1&schedule_fri_1=-1&schedule_fri_2=-1&schedule_sat_0=-1&schedule_sat_1=-1"
        "&schedule_sat_2=-1&preset=0 HTTP/1.1\r\n\r\n",
        Q(user).c_str(), Q(password).c_str(), motion, input, ioLinkage);
  } else {
    // The camera takes the five TABs between the second and third parameters.
    return Format(
        "GET /set_alarm.cgi?motion_armed=%i&input_armed=%i\t\t\t\t\t&sounddetect_armed=%i&iolinkage=%i&user=%s"
        "&pwd=%s HTTP/1.1\r\n\r\n",
        motion, input, sound, ioLinkage, Q(user).c_str(), Q(password).c_str());
  }
}

std::string DecoderControlRequest(int command, const std::string& suffix, const std::string& user,
                                  const std::string& password) {
  // The format is chosen outside this function and must take an int and then three strings in this
  // order. suffix brings its own '&' or is empty.
  return Format(kDecoderControlFormat, command, suffix.c_str(), Q(user).c_str(), Q(password).c_str());
}

std::string FactoryParamsRequest(const std::string& user, const std::string& password) {
  if constexpr (kLSeries)
    return Format("GET /get_tiborv.cgi?user=%s&pwd=%s\r\n\r\n", Q(user).c_str(), Q(password).c_str());
  // Reached only when kLSeries is false. The account travels in the header, so the request line
  // shows no password.
  return Format("GET /get_tiborv.cgi HTTP/1.1\r\nAuthorization: Basic %s\r\n\r\n",
                BasicCredentials(user, password).c_str());
}

std::string SetFactoryParamsRequest(const std::string& query, const std::string& user, const std::string& password) {
  // query follows the account here but stands alone in the other form, so it must not begin or end
  // with '&'.
  if constexpr (kLSeries) {
    return Format("GET /set_tiborv_factory_params.cgi?user=%s&pwd=%s&%s \r\n\r\n", Q(user).c_str(),
                  Q(password).c_str(), query.c_str());
  }
  return Format("GET /set_tiborv_factory_params.cgi?%s HTTP/1.1\r\nAuthorization: Basic %s\r\n\r\n", query.c_str(),
                BasicCredentials(user, password).c_str());
}

std::string RestoreFactoryRequest(const std::string& user, const std::string& password) {
  if constexpr (kLSeries) {
    return Format("GET /restore_factory.cgi?loginuse=%s&loginpas=%s&next_url=rebootme.htm HTTP/1.1\r\n\r\n",
                  Q(user).c_str(), Q(password).c_str());
  }
  // The POST has no body; account and next_url stay in the query. MaskedRequestLine looks for the
  // names pwd= and loginpas=, so a renamed password parameter needs a change there too.
  return Format("POST /restore_factory.cgi?user=%s&pwd=%s&next_url=reboot.htm HTTP/1.1\r\n\r\n", Q(user).c_str(),
                Q(password).c_str());
}

std::string ExchangeCgi(const char* address, unsigned short port, const std::string& request,
                        const RequestWindow& window) {
  // The client is local to the call, so no connection or reply carries over to the next request.
  // Each later step runs only after the one before returned a positive number, and the caller
  // cannot tell from the empty text which one failed.
  CHttpTcpClient client(address, port);
  if (client.Connect(window.first, window.last) <= 0) return std::string();
  // The attempts differ by window: kDecoderControlWindow allows 1, kLoginProbeWindow 40.
  if (client.Send(request, window.sendAttempts) <= 0) return std::string();
  if (client.RecvAll(window.receiveSeconds) <= 0) return std::string();
  return client.GetReply();
}

}  // namespace bseries
