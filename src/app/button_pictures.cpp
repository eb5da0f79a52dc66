#include "button_pictures.h"

#include <QPainter>
#include <QPixmap>

using namespace Qt::StringLiterals;

namespace zelbrix {

QIcon openFolderPicture() {
  QPixmap pixmap(kPictureSize);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  QFont digits = p.font();
  digits.setPixelSize(8);
  digits.setBold(true);
  p.setFont(digits);
  p.setPen(Qt::darkBlue);
  p.drawText(QRect(0, 0, 22, 8), Qt::AlignCenter, u"232"_s);
  p.setPen(QColor(128, 96, 0));
  p.setBrush(QColor(255, 220, 64));
  p.drawRect(2, 10, 15, 9);                                       // back of the folder
  p.drawPolygon(QPolygon({{4, 13}, {21, 13}, {18, 19}, {2, 19}}));  // open front
  return QIcon(pixmap);
}

QIcon floppyPicture() {
  QPixmap pixmap(kPictureSize);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setPen(Qt::black);
  p.setBrush(QColor(40, 40, 120));
  p.drawRect(3, 1, 16, 18);
  p.setBrush(QColor(200, 200, 200));
  p.drawRect(6, 1, 10, 6);  // shutter
  p.setBrush(Qt::white);
  p.drawRect(5, 10, 12, 8);  // label
  return QIcon(pixmap);
}

}  // namespace zelbrix
