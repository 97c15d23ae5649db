#pragma once
// Chromashift.dll: colour conversions of video frames. Both functions are exported by name and by
// ordinal (yuv422To420 = 1, yuv2rgb24 = 2). Neither checks its arguments against the caller's
// buffers: the caller hands planes large enough for the sizes it names. Strides are signed byte
// distances from one row to the next.
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// Packed Y0 U Y1 V (YUY2) rows to three planes. Rows go in pairs: the first row of a pair gives
// its Y, U and V; the second gives only its Y (its chroma is ignored). The chroma planes receive
// width / 2 samples per row and height / 2 rows; an odd last row gives only its Y. A height or
// width of 0 or less writes nothing.
void yuv422To420(const uint8_t* source, uint8_t* yPlane, uint8_t* uPlane, uint8_t* vPlane, int32_t width,
                 int32_t height, int32_t yStride, int32_t chromaStride, int32_t sourceStride);

// Planar 4:2:0 to rows of width * 3 bytes in blue, green, red order (BT.601 limited range). A
// negative height flips the picture: output row r then holds input row |height| - 1 - r. Input
// row i takes chroma row i / 2 and pixel x chroma sample x / 2, so odd sizes read
// (width + 1) / 2 samples from each of (|height| + 1) / 2 chroma rows. Exactly width * 3 bytes
// are written per output row; a height or width of 0 writes nothing.
void yuv2rgb24(const uint8_t* yPlane, int32_t yStride, const uint8_t* uPlane, const uint8_t* vPlane,
               int32_t chromaStride, uint8_t* output, int32_t width, int32_t height, int32_t outputStride);

typedef void (*Yuv422To420Function)(const uint8_t*, uint8_t*, uint8_t*, uint8_t*, int32_t, int32_t, int32_t, int32_t,
                                    int32_t);
typedef void (*Yuv2Rgb24Function)(const uint8_t*, int32_t, const uint8_t*, const uint8_t*, int32_t, uint8_t*, int32_t,
                                  int32_t, int32_t);

#ifdef __cplusplus
}
#endif
