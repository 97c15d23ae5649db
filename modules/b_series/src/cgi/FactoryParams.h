#pragma once
#include <string>

#include "DeviceConfig.h"

// The camera's factory parameters and its dynamic-DNS account (get_tiborv.cgi and
// set_tiborv_factory_params.cgi). The B cameras count the interval in hundredths.
namespace bseries {

// 1 read; 0 empty or refused; -3 no end of the headers. The record changes only on 1: product
// ID, model ID (and, from an L camera, serial number and MAC address) and the dynamic-DNS fields
// (the interval -1 when unknown).
int ParseFactoryParams(const std::string& reply, FactoryConfig* record);

// The write's query: values percent-encoded, "&mac=" only with a MAC address, the interval in
// the camera's unit (360 when that is negative).
std::string FactoryParamsQuery(const FactoryConfig& record);

// What the operator may see of a request: its first line only (no Authorization header), with
// the values of pwd=, loginpas= and zk_ddns_pwd= masked.
std::string MaskedRequestLine(const std::string& request);

// "ok" (any case) within the last 30 characters of the camera's reply.
bool FactoryWriteConfirmed(const std::string& reply);

}  // namespace bseries
