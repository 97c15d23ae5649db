/*
 * Runs libjpeg for decoding and for lossless mirroring, each split into a public method that
 * checks arguments and owns memory, and a guarded function that holds the setjmp and the library
 * calls. Decode reuses the member decompressor, which the first call creates, and aborts it after
 * a failure so that the next frame can start afresh. Mirror is static and builds a new pair of
 * library objects per call, moving DCT coefficients from one to the other without decoding to
 * pixels.
 */
#include "JpgDecEx.h"

#include <cstring>

#include "JpegTrap.h"
#include "LogSink.h"

#include <transupp.h>  // after jpeglib.h, which it builds on

namespace tolvakit {

struct CJpgDecEx::Decompressor {
  jpeg_decompress_struct info;
  JpegTrap trap;
  // Set once the library object exists; until then there is nothing to abort or destroy.
  bool created = false;
};

namespace {

// Rows handed to the library per call: its SIMD upsampling works on several rows at once.
constexpr int kRowsPerRead = 16;

// Nothing here owns a destructor: the error exit jumps back to the setjmp below.
int DecodeGuarded(jpeg_decompress_struct* info, JpegTrap* trap, bool* created, const uint8_t* jpeg, int32_t length,
                  uint8_t* picture, int32_t areaSize, int32_t* width, int32_t* height) {
  // Each call must arm the jump again, because the previous frame's setjmp context ended with its
  // function. The created flag lives outside this frame, so its value is still defined after a
  // jump, unlike that of a changed local.
  if (setjmp(trap->jump)) {
    // Aborting drops the current picture but keeps the object and its error manager for the next
    // call.
    if (*created) jpeg_abort_decompress(info);
    return 0;
  }
  if (!*created) {
    info->err = ArmJpegTrap(trap);
    jpeg_create_decompress(info);
    *created = true;
  }
  jpeg_mem_src(info, jpeg, static_cast<unsigned long>(length));
  jpeg_read_header(info, TRUE);
  // The library's default output has three components only for colour JPEGs.
  if (info->out_color_space != JCS_RGB || info->num_components != 3) {
    jpeg_abort_decompress(info);
    return 0;
  }
  // The output format must be chosen after the header, which sets the defaults, and before the
  // dimensions are calculated and decompression starts.
  info->out_color_space = JCS_EXT_BGR;
  jpeg_calc_output_dimensions(info);
  *width = static_cast<int32_t>(info->output_width);
  *height = static_cast<int32_t>(info->output_height);
  // Computed in 64 bits, since the header's dimensions come from the JPEG and their product could
  // overflow 32 bits. The outputs above already hold the real size even if the area then proves
  // too small.
  const int64_t needed = static_cast<int64_t>(info->output_width) * info->output_height * 3;
  if (needed > areaSize) {
    TK_LOG(kLogFailure, "CJpgDecEx rgb24 buf too small,cbRgb24=%d,jpg CSize(%d,%d)", areaSize, *width, *height);
    jpeg_abort_decompress(info);
    return 0;
  }
  jpeg_start_decompress(info);
  const size_t stride = static_cast<size_t>(info->output_width) * 3;
  const JDIMENSION rows = info->output_height;
  while (info->output_scanline < rows) {
    JSAMPROW rowPointers[kRowsPerRead];
    const JDIMENSION first = info->output_scanline;
    const int count = rows - first < kRowsPerRead ? static_cast<int>(rows - first) : kRowsPerRead;
    // The library delivers the top row first, while the picture stores the bottom row first. With
    // 480 rows, scanline 0 goes to row 479 and scanline 479 to row 0.
    for (int i = 0; i < count; ++i) rowPointers[i] = picture + (rows - 1 - (first + i)) * stride;
    // The library may return fewer rows than asked for, so the loop starts again from
    // output_scanline instead of adding count.
    jpeg_read_scanlines(info, rowPointers, static_cast<JDIMENSION>(count));
  }
  jpeg_finish_decompress(info);
  return 1;
}

struct MirrorJob {
  jpeg_decompress_struct source;
  jpeg_compress_struct destination;
  JpegTrap trap;  // shared by both objects: either one's error ends the whole job
  AreaDestination area;
  jpeg_transform_info transform;
  bool sourceMade;
  bool destinationMade;
};

// Usable at any stage of the job, because the flags tell which objects exist; clearing them makes
// a second call do nothing.
void EndMirrorJob(MirrorJob* job) {
  if (job->destinationMade) jpeg_destroy_compress(&job->destination);
  if (job->sourceMade) jpeg_destroy_decompress(&job->source);
  job->destinationMade = job->sourceMade = false;
}

// Nothing here owns a destructor: both objects' error exits jump back to the setjmp below.
int32_t MirrorGuarded(MirrorJob* job, const uint8_t* jpeg, int32_t length, uint8_t* output, unsigned long* size,
                      JXFORM_CODE code) {
  if (setjmp(job->trap.jump)) {
    EndMirrorJob(job);
    return -1;
  }
  // The jump may come before either object exists, so each flag is set only after its create call
  // has returned. The second object just borrows the manager armed here.
  job->source.err = ArmJpegTrap(&job->trap);
  jpeg_create_decompress(&job->source);
  job->sourceMade = true;
  job->destination.err = &job->trap.manager;
  jpeg_create_compress(&job->destination);
  job->destinationMade = true;

  std::memset(&job->transform, 0, sizeof job->transform);
  job->transform.transform = code;
  // Makes the workspace request fail instead of leaving edge blocks unflipped. With 16-pixel
  // coding units, a width of 648 is 40.5 units, so a horizontal flip is refused.
  job->transform.perfect = TRUE;
  job->transform.trim = FALSE;
  job->transform.force_grayscale = FALSE;
  job->transform.crop = FALSE;

  jpeg_mem_src(&job->source, jpeg, static_cast<unsigned long>(length));
  // Markers are saved only if this is set up before the header is read.
  jcopy_markers_setup(&job->source, JCOPYOPT_ALL);
  jpeg_read_header(&job->source, TRUE);
  // Must come before the coefficients are read, since that call allocates the virtual arrays
  // requested here.
  if (!jtransform_request_workspace(&job->source, &job->transform)) {
    EndMirrorJob(job);
    return -1;
  }
  jvirt_barray_ptr* coefficients = jpeg_read_coefficients(&job->source);
  if (!coefficients) {
    EndMirrorJob(job);
    return -1;
  }
  jpeg_copy_critical_parameters(&job->source, &job->destination);
  jvirt_barray_ptr* transformed =
      jtransform_adjust_parameters(&job->source, &job->destination, coefficients, &job->transform);
  // The destination must be in place before jpeg_write_coefficients, which initialises it.
  UseAreaDestination(&job->destination, &job->area, output, size);
  jpeg_write_coefficients(&job->destination, transformed);
  // Markers belong between the start of the output and the image data. The transform then fills
  // the arrays that jpeg_finish_compress encodes.
  jcopy_markers_execute(&job->source, &job->destination, JCOPYOPT_ALL);
  jtransform_execute_transform(&job->source, &job->destination, coefficients, &job->transform);
  jpeg_finish_compress(&job->destination);
  jpeg_finish_decompress(&job->source);
  EndMirrorJob(job);
  // This can exceed the area's size, as bytes that did not fit are counted too; the caller must
  // compare before using the output.
  return static_cast<int32_t>(*size);
}

}  // namespace

CJpgDecEx::CJpgDecEx() : decompressor_(new Decompressor) {}

CJpgDecEx::~CJpgDecEx() {
  if (decompressor_->created) jpeg_destroy_decompress(&decompressor_->info);
}

int CJpgDecEx::Decode(const uint8_t* jpeg, int32_t length, uint8_t* picture, int32_t areaSize, int32_t* width,
                      int32_t* height) {
  if (!picture || !width || !height || !jpeg || length <= 0) return 0;
  if (*width <= 0 || *height <= 0 || static_cast<int64_t>(*width) * *height * 3 > areaSize) return 0;
  try {
    Decompressor& d = *decompressor_;
    return DecodeGuarded(&d.info, &d.trap, &d.created, jpeg, length, picture, areaSize, width, height);
  } catch (...) {
    TK_LOG(kLogFailure, "CJpgDecEx::Decode try catch");
    return 0;
  }
}

int32_t CJpgDecEx::Mirror(const uint8_t* jpeg, int32_t length, uint8_t* output, int32_t* outputSize, int horizontal,
                          int vertical) {
  if (!horizontal && !vertical) return 0;
  if (!jpeg || length <= 0 || !output || !outputSize || *outputSize < 0) return -1;
  // Flipping both ways equals a half turn, so one transform is enough.
  const JXFORM_CODE code = horizontal && vertical ? JXFORM_ROT_180 : (horizontal ? JXFORM_FLIP_H : JXFORM_FLIP_V);
  try {
    // The parentheses zero the job, so both flags start false. It is owned here, outside the
    // function whose frame a library error jumps back into.
    std::unique_ptr<MirrorJob> job(new MirrorJob());
    unsigned long size = static_cast<unsigned long>(*outputSize);
    const int32_t produced = MirrorGuarded(job.get(), jpeg, length, output, &size, code);
    if (produced >= 0) *outputSize = produced;
    return produced;
  } catch (...) {
    TK_LOG(kLogFailure, "try catch CJpgDecEx::Mirror");
    return 0;
  }
}

}  // namespace tolvakit
