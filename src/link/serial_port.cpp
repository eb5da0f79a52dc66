#include "serial_port.h"

using namespace Qt::StringLiterals;

namespace zelbrix {

QString PortOpenFailure::english() const {
  switch (kind) {
    case Kind::None: return {};
    case Kind::Other: return systemText;
    case Kind::NoSuchDevice:
      return systemText + u"\nThere is no such device. Check that the adapter is plugged in, or point the port "
                          u"name at the right device (see the README)."_s;
    case Kind::PermissionDenied:
      return systemText + u"\nPermission denied. Give your user access to the device, for example: "
                          u"sudo usermod -aG dialout $USER, then log out and in again."_s;
    case Kind::Busy:
      return systemText + u"\nThe device is busy: another program (or another copy of this one) holds it."_s;
    case Kind::HeldBy:
      return u"the device is busy: process %1%2 holds it, lock file %3\n"
             u"Close that program, or wait for its run to end, and try again."_s.arg(holder->pid)
          .arg(holder->program.isEmpty() ? QString() : u" (%1)"_s.arg(holder->program), holder->lockFile);
    case Kind::NotSerial: return systemText + u"\nThe device could not be set up as a serial port."_s;
  }
  return systemText;
}

}  // namespace zelbrix
