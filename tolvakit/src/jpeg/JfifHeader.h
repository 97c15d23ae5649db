#pragma once
// The JFIF header that turns the scan data of an RTP/JPEG payload (RFC 2435) into a whole JPEG.
#include <cstdint>

namespace tolvakit {

constexpr int32_t kJfifHeaderSize = 613;

// Writes SOI, APP0, DQT (the two 64-byte tables as given), SOF0 (type 0: 4:2:2 luma sampling
// 0x21, any other type 0x22), DHT (the standard tables), COM and SOS. Returns 613, or 0 without
// writing anything when the tables are missing, tableLength is not 128 or the capacity is below
// 1024.
int32_t BuildJfifHeader(uint8_t* output, int32_t capacity, int32_t width, int32_t height, const uint8_t* tables,
                        int32_t tableLength, int32_t type);

}  // namespace tolvakit
