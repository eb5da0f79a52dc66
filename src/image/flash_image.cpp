#include "flash_image.h"

namespace zelbrix {

void FlashImage::setFlag(ModeFlag f, bool on) {
  std::uint8_t& flags = at(0, kModeFlagsOffset);
  flags = on ? std::uint8_t(flags | f) : std::uint8_t(flags & ~f);
}

void FlashImage::copySharedToKeyBlocks() {
  for (int block = 0; block < kKeyCount; ++block)
    for (int offset : kSharedOffsets) at(block, offset) = at(0, offset);
}

}  // namespace zelbrix
