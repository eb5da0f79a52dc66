// The image the pictures show and the README's quick start opens: a lobby
// panel driving an Epson projector, RS232 at 9600 bit/s, three keys with the
// projector's power commands, each key also driving its relay.
#pragma once

#include <QByteArray>
#include <QList>

#include "image/flash_image.h"

namespace zelbrix::shots {

inline FlashImage lobbyImage() {
  FlashImage image;
  image.at(0, kBaudReloadOffset) = 250;  // 9600 bit/s
  image.copySharedToKeyBlocks();
  const QList<QByteArray> commands{"PWR ON\r", "PWR OFF\r", "PWR?\r"};
  for (int key = 0; key < int(commands.size()); ++key) {
    for (int i = 0; i < commands[key].size(); ++i) image.at(key, kKeyDataOffset + i) = std::uint8_t(commands[key][i]);
    image.at(key, kSendCountOffset) = std::uint8_t(commands[key].size());
    image.at(key, kRelayLinkOffset) = std::uint8_t(key + 1);
  }
  return image;
}

}  // namespace zelbrix::shots
