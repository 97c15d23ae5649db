#pragma once
// The maker's brand word. A device of our own reports it in DeviceIdentity::brand, and the
// support library's identity check compares against it.
constexpr char kDeviceBrandWord[] = "wardcams";
