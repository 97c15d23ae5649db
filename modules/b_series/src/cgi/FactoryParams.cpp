/*
 * Converts the factory parameters between the camera's text and a FactoryConfig, and handles the
 * text around a write: masking the request for display and judging the reply. Reading and writing
 * must use the same interval scale, or a record read and written back would change the camera's
 * setting.
 */
#include "FactoryParams.h"

#include <cstdint>
#include <cstdlib>

#include "CgiText.h"
#include "DeviceInfo.h"
#include "SeriesTraits.h"

namespace bseries {

namespace {

constexpr int64_t kDefaultDdnsInterval = 360;
constexpr int32_t kIntervalUnknown = -1;
constexpr size_t kConfirmationTail = 30;

// A fixed field's text, which need not be NUL-terminated.
template <size_t N>
std::string FieldText(const char (&field)[N]) {
  // strnlen stops at N, so a field filled to its last character is not read past its end.
  return std::string(field, strnlen(field, N));
}

std::string LowerCase(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

}  // namespace

int ParseFactoryParams(const std::string& reply, FactoryConfig* record) {
  // The upper-case copy serves only this search; values are later taken from the original reply,
  // with their case intact.
  if (reply.empty() || UpperCase(reply).find("401 UNAUTHORIZED") != std::string::npos) return 0;
  const size_t headerEnd = reply.find("\r\n\r\n");
  if (headerEnd == std::string::npos) return -3;
  // Skips the four characters of the separator, so the keys are looked up in the body and never
  // match header text.
  const std::string body = reply.substr(headerEnd + 4);
  // Starting from the caller's record keeps what this reply does not supply, such as the serial
  // number and MAC address when kLSeries is false.
  FactoryConfig read = *record;
  CopyField(read.productId, ExtractCgiValue(body, "pid", kCgiValuesDropDoubleQuotes).c_str());
  CopyField(read.modelId, ExtractCgiValue(body, "mid", kCgiValuesDropDoubleQuotes).c_str());
  if constexpr (kLSeries) {
    CopyField(read.serialNumber, ExtractCgiValue(body, "sn", kCgiValuesDropDoubleQuotes).c_str());
    CopyField(read.macAddress, ExtractCgiValue(body, "mac", kCgiValuesDropDoubleQuotes).c_str());
  }
  CopyField(read.ddnsServer, ExtractCgiValue(body, "zk_ddns_svr", kCgiValuesDropDoubleQuotes).c_str());
  read.ddnsPort = static_cast<int32_t>(std::strtol(ExtractCgiValue(body, "zk_ddns_port", kCgiValuesDropDoubleQuotes).c_str(), nullptr, 10));
  const std::string interval = ExtractCgiValue(body, "zk_ddns_interval", kCgiValuesDropDoubleQuotes);
  const long cameraInterval = std::strtol(interval.c_str(), nullptr, 10);
  const long scale = kDdnsIntervalScaled ? 100 : 1;
  // strtol gives 0 for empty text, so a missing interval is tested separately; a real "0" stays 0.
  // With scaling, 3600 is stored as 36, and the division drops any remainder.
  read.ddnsInterval =
      interval.empty() || cameraInterval < 0 ? kIntervalUnknown : static_cast<int32_t>(cameraInterval / scale);
  CopyField(read.ddnsHost, ExtractCgiValue(body, "zk_ddns_name", kCgiValuesDropDoubleQuotes).c_str());
  CopyField(read.ddnsAccount, ExtractCgiValue(body, "zk_ddns_user", kCgiValuesDropDoubleQuotes).c_str());
  CopyField(read.ddnsPassword, ExtractCgiValue(body, "zk_ddns_pwd", kCgiValuesDropDoubleQuotes).c_str());
  *record = read;
  return 1;
}

std::string FactoryParamsQuery(const FactoryConfig& record) {
  std::string query = "pid=" + PercentEncode(FieldText(record.productId));
  query += "&sn=" + PercentEncode(FieldText(record.serialNumber));
  query += "&mid=" + PercentEncode(FieldText(record.modelId));
  const std::string mac = FieldText(record.macAddress);
  if (!mac.empty()) query += "&mac=" + PercentEncode(mac);
  query += "&zk_ddns_svr=" + PercentEncode(FieldText(record.ddnsServer));
  query += "&zk_ddns_port=" + std::to_string(record.ddnsPort);
  // Widened before multiplying: 30,000,000 times 100 would not fit in 32 bits. An unknown interval
  // of -1 stays negative either way and is replaced after scaling, so the default is not
  // multiplied.
  int64_t interval = static_cast<int64_t>(record.ddnsInterval) * (kDdnsIntervalScaled ? 100 : 1);
  if (interval < 0) interval = kDefaultDdnsInterval;
  query += "&zk_ddns_interval=" + std::to_string(interval);
  query += "&zk_ddns_name=" + PercentEncode(FieldText(record.ddnsHost));
  query += "&zk_ddns_user=" + PercentEncode(FieldText(record.ddnsAccount));
  query += "&zk_ddns_pwd=" + PercentEncode(FieldText(record.ddnsPassword));
  return query;
}

std::string MaskedRequestLine(const std::string& request) {
  std::string line = request.substr(0, request.find("\r\n"));
  // "pwd=" also matches inside "zk_ddns_pwd=", so that password needs no key of its own.
  for (const char* key : {"pwd=", "loginpas="}) {
    for (size_t at = line.find(key); at != std::string::npos; at = line.find(key, at + 1)) {
      const size_t value = at + std::string(key).size();
      // Relies on percent-encoded values, which hold no '&' or space: "pwd=b%26c HTTP/1.1" becomes
      // "pwd=*** HTTP/1.1".
      size_t end = line.find_first_of("& ", value);
      if (end == std::string::npos) end = line.size();
      line.replace(value, end - value, "***");
    }
  }
  return line;
}

bool FactoryWriteConfirmed(const std::string& reply) {
  // The size test keeps the subtraction from wrapping on a short reply. An empty reply, as
  // ExchangeCgi returns on failure, counts as not confirmed.
  const std::string tail = reply.size() > kConfirmationTail ? reply.substr(reply.size() - kConfirmationTail) : reply;
  return LowerCase(tail).find("ok") != std::string::npos;
}

}  // namespace bseries
