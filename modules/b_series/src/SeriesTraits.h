#pragma once
// What differs between the two builds of this source: the series letter the library serves and
// the texts and values that only that series uses. Every other file takes them from here.
#ifndef WV_SERIES_LETTER
#define WV_SERIES_LETTER 'B'
#endif

namespace bseries {

// The letter this build serves; it goes into every callback and into the device info.
constexpr char kSeriesLetter = WV_SERIES_LETTER;

// Devices that speak the binary command and video channels ("MO_O", "MO_V").
constexpr char kBinaryChannelLetter = 'B';

// Devices whose PTZ operations go out as decoder-control requests through this table.
constexpr char kPtzSeriesLetter = 'B';

// The camera's decoder-control request (pan, tilt, zoom, presets, patrol).
constexpr char kDecoderControlFormat[] = "GET /decoder_control.cgi?command=%d%s&user=%s&pwd=%s HTTP/1.1\r\n\r\n";

// How the brand value stands in the camera's "var mid=" reply line.
constexpr char kBrandValueFormat[] = "'%s'";

}  // namespace bseries
