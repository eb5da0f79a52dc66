#include "try_window.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

#include "../files/prompter.h"
#include "../link/line_settings.h"
#include "../link/port_choice.h"
#include "../link/port_names.h"
#include "../link/qt_serial_port.h"
#include "../link/usb_adapters.h"
#include "device_words.h"
#include "main_window.h"
#include "try_list.h"
#include "try_settings.h"

using namespace Qt::StringLiterals;

namespace zelbrix {
namespace {

constexpr int kPauseDefaultMs = 500;
constexpr int kPauseMaxMs = 10000;

QSpinBox* spin(QWidget* parent, const QString& name, int low, int high, int value) {
  auto* box = new QSpinBox(parent);
  box->setObjectName(name);
  box->setRange(low, high);
  box->setValue(value);
  box->setSuffix(u" ms"_s);
  return box;
}

}  // namespace

TryWindow::TryWindow(Prompter& prompter, PortChoiceStore& store, TryEditorSide editor, std::unique_ptr<SerialPort> port,
                     QWidget* parent)
    : QDialog(parent),
      prompter_(prompter),
      store_(store),
      editor_(std::move(editor)),
      port_(port ? std::move(port) : std::make_unique<QtSerialPort>()),
      attempt_(*port_) {
  setObjectName(u"TryWindow"_s);
  setWindowTitle(tr("Try Key on Equipment"));
  setModal(false);
  buildControls();

  listenTimer = new QTimer(this);
  listenTimer->setObjectName(u"listenTimer"_s);
  // Each listen waits at most one read time; between them the window lives.
  listenTimer->setInterval(0);
  pauseTimer = new QTimer(this);
  pauseTimer->setObjectName(u"pauseTimer"_s);
  pauseTimer->setSingleShot(true);
  pauseTimer->setTimerType(Qt::PreciseTimer);

  auto edge = [this](void (TryWindow::*handler)()) {
    return [this, handler] { guarded(prompter_, [this, handler] { (this->*handler)(); }); };
  };
  // A walk that cannot go on (the editor's image cannot be collected) ends
  // rather than leave the window busy.
  connect(listenTimer, &QTimer::timeout, this, [this] {
    if (!guarded(prompter_, [this] { listenTick(); })) endWalk();
  });
  connect(pauseTimer, &QTimer::timeout, this, [this] {
    if (!guarded(prompter_, [this] { walkOn(); })) endWalk();
  });
  connect(sendButton, &QPushButton::clicked, this, edge(&TryWindow::send));
  connect(sendAllButton, &QPushButton::clicked, this, edge(&TryWindow::sendAllKeys));
  connect(settingsBox->useButton, &QPushButton::clicked, this, edge(&TryWindow::useSettingsInImage));
  connect(settingsBox->imageButton, &QPushButton::clicked, this, edge(&TryWindow::takeImageSettings));
  connect(copyButton, &QPushButton::clicked, this, edge(&TryWindow::copyList));
  connect(keyList, &QComboBox::activated, this,
          [this] { guarded(prompter_, [this] { showInfraredNote(editor_.image()); }); });
}

TryWindow::~TryWindow() { attempt_.abandon(); }

void TryWindow::buildControls() {
  portList = new QComboBox(this);
  portList->setObjectName(u"portList"_s);
  portList->setEditable(true);
  // Enter sends; it must not add the typed port to the list.
  portList->setInsertPolicy(QComboBox::NoInsert);
  portList->lineEdit()->setPlaceholderText(tr("COM1 or /dev/serial/by-id/..."));
  QStringList keys;
  for (int i = 1; i <= kKeyCount; ++i) keys << u"K%1"_s.arg(i);
  keyList = new QComboBox(this);
  keyList->setObjectName(u"keyList"_s);
  keyList->addItems(keys);
  infraredNote = new QLabel(this);
  infraredNote->setObjectName(u"infraredNote"_s);
  infraredNote->setWordWrap(true);
  infraredNote->hide();

  settingsBox = new TrySettingsBox(this);

  waitSpin = spin(this, u"waitSpin"_s, kTryWaitMinMs, kTryWaitMaxMs, kTryWaitDefaultMs);
  pauseSpin = spin(this, u"pauseSpin"_s, 0, kPauseMaxMs, kPauseDefaultMs);
  sendButton = new QPushButton(tr("Send"), this);
  sendButton->setObjectName(u"sendButton"_s);
  sendButton->setDefault(true);
  sendAllButton = new QPushButton(tr("Send all keys"), this);
  sendAllButton->setObjectName(u"sendAllButton"_s);
  sendAllButton->setAutoDefault(false);
  sentLabel = new QLabel(this);
  sentLabel->setObjectName(u"sentLabel"_s);
  sentLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
  resultLabel = new QLabel(this);
  resultLabel->setObjectName(u"resultLabel"_s);
  resultLabel->setWordWrap(true);
  resultLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
  replyHex = new QLineEdit(this);
  replyHex->setObjectName(u"replyHex"_s);
  replyText = new QLineEdit(this);
  replyText->setObjectName(u"replyText"_s);
  for (QLineEdit* edit : {replyHex, replyText}) edit->setReadOnly(true);
  tryList = new TryList(this);
  copyButton = new QPushButton(tr("Copy List"), this);
  copyButton->setObjectName(u"copyButton"_s);
  copyButton->setAutoDefault(false);

  auto* grid = new QGridLayout(this);
  int row = 0;
  // A label in the first column, its field beside it: across the window, or
  // narrow with something else (or nothing) after it.
  auto labelled = [&](const QString& caption, QWidget* field, bool wide, QWidget* beside = nullptr) {
    auto* label = new QLabel(caption, this);
    label->setBuddy(field);
    field->setAccessibleName(QString(caption).remove(u':').trimmed());
    grid->addWidget(label, row, 0);
    grid->addWidget(field, row, 1, 1, wide ? 3 : 1);
    if (beside) grid->addWidget(beside, row, 2, 1, 2);
    ++row;
  };
  labelled(tr("Port:"), portList, true);
  labelled(tr("Key:"), keyList, false, infraredNote);
  grid->addWidget(settingsBox, row++, 0, 1, 4);
  labelled(tr("Wait for a reply:"), waitSpin, false);
  labelled(tr("Pause between keys:"), pauseSpin, false);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(sendButton);
  buttons->addWidget(sendAllButton);
  buttons->addStretch();
  grid->addLayout(buttons, row++, 0, 1, 4);
  grid->addWidget(sentLabel, row++, 0, 1, 4);
  grid->addWidget(resultLabel, row++, 0, 1, 4);
  labelled(tr("Hex:"), replyHex, true);
  labelled(tr("Text:"), replyText, true);
  grid->addWidget(tryList, row++, 0, 1, 4);
  auto* listButtons = new QHBoxLayout;
  listButtons->addStretch();
  listButtons->addWidget(copyButton);
  grid->addLayout(listButtons, row++, 0, 1, 4);
  grid->setColumnStretch(3, 1);
  resize(640, 560);
}

void TryWindow::fillPortList() {
  const QString typed = portList->currentText();
  const QString held = editor_.heldDevice ? editor_.heldDevice() : QString();
  const QString heldKey = held.isEmpty() ? QString() : deviceKey(held);
  // The programming port leads to the keypad, not the equipment.
  auto isHeld = [&](const QString& device) {
    return !heldKey.isEmpty() && !device.isEmpty() && deviceKey(device) == heldKey;
  };
  QStringList names;
  QStringList devices;
  for (const QString& name : portListItems()) {
    const QString device = store_.devicePath(name);
    if (isHeld(device)) continue;
    names << name;
    devices << device;
  }
  for (const UsbAdapter& adapter : inPlugOrder(AdapterDiscovery(systemRoot()).adapters())) {
    const QString stable = !adapter.byId.isEmpty()     ? adapter.byId.constFirst()
                           : !adapter.byPath.isEmpty() ? adapter.byPath.constFirst()
                                                       : adapter.device;
    if (isHeld(adapter.device)) continue;
    names << stable;
    devices << stable;
  }
  portList->clear();
  portList->addItems(names);
  for (int i = 0; i < names.size(); ++i) portList->setItemData(i, deviceWords(devices[i]), Qt::ToolTipRole);
  const QString chosen = !typed.isEmpty() ? typed : store_.tryPort();
  portList->setCurrentText(chosen);
  if (chosen.isEmpty() && portList->count() > 0) portList->setCurrentIndex(0);
}

void TryWindow::showForKey(int key) {
  fillPortList();
  keyList->setCurrentIndex(key);
  takeImageSettings();
  show();
  raise();
  activateWindow();
}

void TryWindow::followKey(int key) {
  if (walking_ || key < 0 || key >= kKeyCount) return;
  keyList->setCurrentIndex(key);
  guarded(prompter_, [this] { showInfraredNote(editor_.image()); });
}

void TryWindow::takeImageSettings() {
  const FlashImage image = editor_.image();
  settingsBox->showImageSettings(imageLineSettings(image));
  showInfraredNote(image);
}

void TryWindow::useSettingsInImage() {
  const auto settings = settingsBox->chosen();
  if (!settings || !editor_.useSettings) return;
  const QString refused = editor_.useSettings(*settings);
  if (!refused.isEmpty()) {
    prompter_.warning(tr("The settings could not be written into the image."), refused);
    return;
  }
  settingsBox->settingsTaken();
}

void TryWindow::showInfraredNote(const FlashImage& image) {
  infraredNote->setText(
      tr("The keypad sends K%1's command as infrared; this try sends the same bytes as serial data (some IR blasters take serial input).")
          .arg(keyList->currentIndex() + 1));
  infraredNote->setVisible(image.flag(FlagInfrared));
}

void TryWindow::copyList() { QApplication::clipboard()->setText(tryList->text()); }

void TryWindow::send() {
  if (trying() || walking_) return;
  startTry(keyList->currentIndex());
}

void TryWindow::sendAllKeys() {
  if (walking_) {
    // The try under way ends as it would; no further key is sent.
    endWalk();
    return;
  }
  if (trying()) return;
  walking_ = true;
  walkKey_ = 0;
  sendAllButton->setText(tr("Stop"));
  walkOn();
}

void TryWindow::walkOn() {
  if (!walking_) return;
  const std::optional<int> key = nextWalkKey();
  if (key) walkKey_ = *key + 1;
  if (!key || !startTry(*key)) endWalk();
}

std::optional<int> TryWindow::nextWalkKey() const {
  const FlashImage image = editor_.image();
  // Keys with nothing to send are passed over without a pause.
  for (int key = walkKey_; key < kKeyCount; ++key)
    if (!keypadBytes(image, key).empty()) return key;
  return std::nullopt;
}

void TryWindow::endWalk() {
  walking_ = false;
  pauseTimer->stop();
  sendAllButton->setText(tr("Send all keys"));
  setBusy(trying());
}

bool TryWindow::startTry(int key) {
  const FlashImage image = editor_.image();
  keyList->setCurrentIndex(key);
  showInfraredNote(image);
  // Settings nobody chose for the try follow the image, changed meanwhile or not.
  if (!settingsBox->ownSettings()) settingsBox->showImageSettings(imageLineSettings(image));
  TryRequest request;
  request.key = key;
  request.bytes = keypadBytes(image, key);
  if (request.bytes.empty()) {
    resultLabel->setText(tr("K%1 has no bytes to send.").arg(key + 1));
    return false;
  }
  const auto settings = settingsBox->chosen();
  if (!settings) {
    resultLabel->setText(tr("Choose a bit rate."));
    return false;
  }
  request.settings = *settings;
  request.waitMs = waitSpin->value();
  request.programmingDevice = editor_.heldDevice ? editor_.heldDevice() : QString();
  request.port = portAsGiven(portList->currentText());
  TryCause refused;
  refused.kind = TryCause::Kind::PortProblem;
  const auto device = resolvePort(request.port, store_, nullptr, &refused.port);
  if (device && device->isEmpty()) {
    refused.port.kind = PortProblem::Kind::LeadsNowhere;
    refused.port.given = request.port;
  }
  if (!device || device->isEmpty()) {
    // Nothing was opened; the try still ends with its reason in the list.
    TryReport report;
    report.request = request;
    report.result = TryResult::PortUnavailable;
    report.cause = refused;
    report.message = refused.english();
    report.startedAt = QDateTime::currentDateTime();
    showReport(report);
    return true;
  }
  request.devicePath = *device;
  // Only a convenience for the next time: a settings file that cannot be
  // written does not stand in the way of the try.
  store_.saveTryPort(request.port);
  setBusy(true);
  sentLabel->setText(tr("Sent %n bytes: %1  \"%2\"", nullptr, int(request.bytes.size()))
                         .arg(commandHex(request.bytes), commandEscaped(request.bytes)));
  resultLabel->setText(tr("Waiting for a reply..."));
  replyHex->clear();
  replyText->clear();
  if (attempt_.start(request))
    listenTimer->start();
  else
    finishTry();
  return true;
}

void TryWindow::listenTick() {
  if (attempt_.listen()) finishTry();
}

void TryWindow::finishTry() {
  listenTimer->stop();
  showReport(attempt_.report());
}

void TryWindow::showReport(const TryReport& report) {
  reports_.push_back(report);
  tryList->add(report);
  replyHex->setText(commandHex(report.reply));
  replyText->setText(commandEscaped(report.reply));
  resultLabel->setText(TryList::replyWords(report));
  // A port that is not there ends a walk: the next keys would fail alike.
  if (report.result == TryResult::PortUnavailable) endWalk();
  if (walking_ && nextWalkKey()) {
    // No pause after the last key.
    pauseTimer->start(pauseSpin->value());
  } else {
    endWalk();
  }
  emit tryEnded(report);
}

void TryWindow::setBusy(bool busy) {
  const bool idle = !busy && !walking_;
  sendButton->setEnabled(idle);
  for (QWidget* w : std::initializer_list<QWidget*>{portList, keyList, waitSpin, pauseSpin}) w->setEnabled(idle);
  settingsBox->setIdle(idle);
}

void TryWindow::hideEvent(QHideEvent* event) {
  QDialog::hideEvent(event);
  // Minimised along with the editor, the window goes on.
  if (event->spontaneous()) return;
  // A closed window holds no port: the try under way ends with it.
  endWalk();
  listenTimer->stop();
  attempt_.abandon();
  setBusy(false);
}

std::unique_ptr<TryWindow> editorTryWindow(Prompter& prompter, PortChoiceStore& store, TForm1& editor,
                                           std::unique_ptr<SerialPort> port) {
  TryEditorSide side;
  side.image = [&editor] { return editor.collectedImage(); };
  side.heldDevice = [&editor] { return editor.portBar().heldDevice(); };
  side.useSettings = [&editor](const LineSettings& line) -> QString {
    if (editor.runPanel().active()) return TryWindow::tr("A programming or read run is under way; the settings cannot change now.");
    SettingsPanel& settings = editor.settingsPanel();
    settings.setSettings(withLineSettings(settings.settings(), line));
    // One undo step, named after the first setting that changed.
    editor.editActions().changed();
    return {};
  };
  // Over the editor, and closed with it.
  auto window = std::make_unique<TryWindow>(prompter, store, std::move(side), std::move(port), &editor);
  QObject::connect(&editor.keyEditor(), &KeyEditor::keyShown, window.get(), &TryWindow::followKey);
  return window;
}

}  // namespace zelbrix
