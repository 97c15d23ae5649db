/*
 * Connects libjpeg to the wrappers through C callbacks that recover their state by casting the
 * library's pointer back to the enclosing struct. ArmJpegTrap fills the error manager, and
 * UseAreaDestination installs three callbacks that the library runs in order: StartArea, AreaFull
 * at each full buffer, FinishArea. Output goes to the caller's area first and then to the spill
 * block, which is overwritten again and again.
 */
#include "JpegTrap.h"

#include <jerror.h>

namespace tolvakit {

namespace {

void JumpBack(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegTrap*>(info->err)->jump, 1); }

// A damaged frame is normal on a camera link; its warnings are not printed.
void Quiet(j_common_ptr) {}

AreaDestination* DestinationOf(j_compress_ptr info) { return reinterpret_cast<AreaDestination*>(info->dest); }

void StartArea(j_compress_ptr info) {
  AreaDestination* d = DestinationOf(info);
  if (!d->size) ERREXIT(info, JERR_BUFFER_SIZE);
  d->spilled = 0;
  d->overflowing = d->capacity == 0;
  d->manager.next_output_byte = d->overflowing ? d->spill : d->area;
  d->manager.free_in_buffer = d->overflowing ? sizeof d->spill : d->capacity;
}

boolean AreaFull(j_compress_ptr info) {
  AreaDestination* d = DestinationOf(info);
  // On the first call the area itself has just filled, which capacity already accounts for, so
  // only later calls add a spill block.
  if (d->overflowing) d->spilled += sizeof d->spill;
  d->overflowing = true;
  d->manager.next_output_byte = d->spill;
  d->manager.free_in_buffer = sizeof d->spill;
  return TRUE;
}

void FinishArea(j_compress_ptr info) {
  AreaDestination* d = DestinationOf(info);
  // With a capacity of 100 and 5000 bytes produced, this gives 100 + 4096 spilled + 804 in the
  // current block.
  const size_t produced = d->overflowing ? d->capacity + d->spilled + (sizeof d->spill - d->manager.free_in_buffer)
                                         : d->capacity - d->manager.free_in_buffer;
  *d->size = static_cast<unsigned long>(produced);
}

}  // namespace

jpeg_error_mgr* ArmJpegTrap(JpegTrap* trap) {
  jpeg_error_mgr* manager = jpeg_std_error(&trap->manager);
  manager->error_exit = JumpBack;
  manager->output_message = Quiet;
  return manager;
}

void UseAreaDestination(j_compress_ptr info, AreaDestination* destination, uint8_t* area, unsigned long* size) {
  destination->manager.init_destination = StartArea;
  destination->manager.empty_output_buffer = AreaFull;
  destination->manager.term_destination = FinishArea;
  destination->area = area;
  destination->capacity = area && size ? *size : 0;
  destination->size = size;
  info->dest = &destination->manager;
}

}  // namespace tolvakit
