#include "qt_serial_port.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QTimer>

#include <algorithm>

#include "port_lock.h"

using namespace Qt::StringLiterals;

namespace zelbrix {
namespace {

// Why the port could not be opened.
PortOpenFailure openFailureOf(const QSerialPort& port, const QString& path) {
  PortOpenFailure failure{PortOpenFailure::Kind::NotSerial, port.errorString(), std::nullopt};
  switch (port.error()) {
    case QSerialPort::DeviceNotFoundError: failure.kind = PortOpenFailure::Kind::NoSuchDevice; break;
    case QSerialPort::PermissionError:
      if (QFileInfo::exists(path) && !QFileInfo(path).isWritable()) {
        failure.kind = PortOpenFailure::Kind::PermissionDenied;
        break;
      }
      // A port another program has locked is no matter of permission, whatever
      // Qt calls it: the holder is named where its lock file tells it.
      failure.holder = QFileInfo(path).isWritable() ? portLockHolder(path) : std::nullopt;
      failure.kind = failure.holder ? PortOpenFailure::Kind::HeldBy : PortOpenFailure::Kind::Busy;
      break;
    default: break;
  }
  return failure;
}

}  // namespace

QtSerialPort::QtSerialPort() {
  QObject::connect(&port_, &QSerialPort::errorOccurred, &port_,
                   [this](QSerialPort::SerialPortError error) { errorOccurred(error); });
  QObject::connect(&port_, &QSerialPort::readyRead, &port_, [this] { takeReceived(); });
}

void QtSerialPort::errorOccurred(QSerialPort::SerialPortError error) {
  // A vanished device makes every read fail at once; left open, the port's
  // notifier would fire without end and keep a core busy.
  if (lost_ || !port_.isOpen()) return;
  if (error != QSerialPort::ResourceError && error != QSerialPort::ReadError) return;
  lost_ = true;
  // Not closed inside Qt's own notification: a blocking operation closes
  // it on its way out, the event loop right after this signal.
  QTimer::singleShot(0, &port_, [this] { closeIfLost(); });
}

bool QtSerialPort::closeIfLost() {
  if (!lost_) return false;
  lost_ = false;
  received_.clear();
  if (!port_.isOpen()) return true;
  port_.close();
  port_.clearError();
  reportLost();
  return true;
}

void QtSerialPort::takeReceived() {
  if (!port_.isOpen()) return;
  const QByteArray arrived = port_.readAll();
  if (arrived.isEmpty()) return;
  if (received_.isEmpty()) receivedSince_ = std::chrono::steady_clock::now();
  received_.append(arrived);
  // Input nobody asked for is dropped rather than kept without bound.
  if (std::size_t(received_.size()) > kInputBound) received_.clear();
}

bool QtSerialPort::open(const QString& devicePath) {
  failure_ = {};
  lost_ = false;
  received_.clear();
  if (port_.isOpen()) port_.close();
  port_.clearError();
  // Qt names its lock file after the port name as given. Opened under its
  // canonical name, a device reached through a link or a stable by-id name
  // is locked as itself, so that no second program (nor a second copy of
  // this one, not even as root, which TIOCEXCL does not stop) takes it under
  // another of its names.
  const QString canonical = QFileInfo(devicePath).canonicalFilePath();
  port_.setPortName(canonical.isEmpty() ? devicePath : canonical);
  const LineSettings& line = lineSettings();
  port_.setBaudRate(line.bitRate);
  port_.setDataBits(line.dataBits == 7 ? QSerialPort::Data7 : QSerialPort::Data8);
  port_.setParity(line.parity == LineParity::Even  ? QSerialPort::EvenParity
                  : line.parity == LineParity::Odd ? QSerialPort::OddParity
                                                   : QSerialPort::NoParity);
  port_.setStopBits(line.stopBits == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop);
  port_.setFlowControl(QSerialPort::NoFlowControl);
  if (!port_.open(QIODevice::ReadWrite)) {
    failure_ = openFailureOf(port_, devicePath);
    port_.clearError();
    return false;
  }
  // A freshly opened port can hand over stale bytes from before the open.
  port_.clear(QSerialPort::AllDirections);
  port_.clearError();
  received_.clear();
  return true;
}

void QtSerialPort::ClosePort() {
  lost_ = false;
  received_.clear();
  if (port_.isOpen()) port_.close();
}

void QtSerialPort::WritePortByte(std::uint8_t byte) {
  if (closeIfLost() || !port_.isOpen()) return;
  const char c = char(byte);
  port_.write(&c, 1);
  if (!port_.waitForBytesWritten(kWriteTimeoutMs)) {
    // Give up on the byte rather than send it late into another exchange.
    if (port_.isOpen()) port_.clear(QSerialPort::Output);
  }
  port_.clearError();
  closeIfLost();
}

std::size_t QtSerialPort::ReadPort(std::span<std::uint8_t> buffer) {
  if (closeIfLost() || !port_.isOpen()) return 0;
  const QDeadlineTimer deadline(kReadTimeoutMs, Qt::PreciseTimer);
  std::size_t received = 0;
  lastReadArrival_.reset();
  for (;;) {
    takeReceived();
    const std::size_t n = std::min(buffer.size() - received, std::size_t(received_.size()));
    if (n > 0 && received == 0) lastReadArrival_ = receivedSince_;
    std::copy_n(received_.constData(), n, reinterpret_cast<char*>(buffer.data() + received));
    received_.remove(0, qsizetype(n));
    received += n;
    if (received == buffer.size() || deadline.hasExpired() || lost_) break;
    if (!port_.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())))) {
      // A timed-out wait leaves an error set until cleared; any other error
      // means the device has gone and waiting longer gains nothing.
      const bool timedOut = port_.error() == QSerialPort::TimeoutError || port_.error() == QSerialPort::NoError;
      port_.clearError();
      if (!timedOut) break;
    }
  }
  port_.clearError();
  closeIfLost();
  return received;
}

void QtSerialPort::PurgePortInput() {
  if (closeIfLost() || !port_.isOpen()) return;
  port_.clear(QSerialPort::Input);
  port_.clearError();
  received_.clear();
}

std::size_t QtSerialPort::pendingInput() const {
  return port_.isOpen() ? std::size_t(received_.size() + port_.bytesAvailable()) : 0;
}

}  // namespace zelbrix
