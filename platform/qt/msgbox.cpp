#include "platform/msgbox.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>
#include <cstdio>

#include "platform/qt/strings.h"
#include "platform/resources.h"
#include "platform/qt/window_internal.h"

namespace {
MessageBoxHook messageBoxHook = nullptr;

QMessageBox::StandardButtons Buttons(UINT type) {
  switch (type & 0xF) {
    case MB_OKCANCEL: return QMessageBox::Ok | QMessageBox::Cancel;
    case MB_YESNOCANCEL: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MB_YESNO: return QMessageBox::Yes | QMessageBox::No;
    default: return QMessageBox::Ok;
  }
}

QMessageBox::Icon Icon(UINT type) {
  switch (type & 0xF0) {
    case MB_ICONHAND: return QMessageBox::Critical;
    case MB_ICONQUESTION: return QMessageBox::Question;
    case MB_ICONEXCLAMATION: return QMessageBox::Warning;
    case MB_ICONASTERISK: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
  }
}

// The answer that changes nothing: No where the box has it, else Cancel,
// else OK.
int AnswerThatChangesNothing(UINT type) {
  switch (type & 0xF) {
    case MB_YESNO:
    case MB_YESNOCANCEL: return IDNO;
    case MB_OKCANCEL: return IDCANCEL;
    default: return IDOK;
  }
}

// A short text makes a narrow box, whose title bar would cut its caption
// short; the box is made wide enough for the caption beside the frame's
// buttons.
void FitCaption(QMessageBox& box, const QString& caption) {
  auto* grid = qobject_cast<QGridLayout*>(box.layout());
  if (grid == nullptr) return;
  QFont bold = box.font();
  bold.setBold(true);
  const QFontMetrics metrics(bold);
  const int frameButtons = 8 * metrics.height();
  grid->addItem(new QSpacerItem(metrics.horizontalAdvance(caption) + frameButtons, 0),
                grid->rowCount(), 0, 1, grid->columnCount());
}

int Answer(int button) {
  switch (button) {
    case QMessageBox::Cancel: return IDCANCEL;
    case QMessageBox::Yes: return IDYES;
    case QMessageBox::No: return IDNO;
    default: return IDOK;
  }
}
}  // namespace

void SetMessageBoxHook(MessageBoxHook hook) { messageBoxHook = hook; }

int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
  if (ClosingRequested()) return AnswerThatChangesNothing(type);
  // The texts as the user reads them, in the interface language.
  text = LoadMessageText(text);
  caption = LoadMessageText(caption);
  if (messageBoxHook != nullptr) return messageBoxHook(owner, text, caption, type);
  const QString captionText = ToQString(caption != nullptr ? caption : LoadMessageText(u"Error"));
  if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
    std::fprintf(stderr, "%s\n", ToQString(text).toUtf8().constData());
    return IDOK;
  }
  // Modal over the owner's window, in a loop that keeps the program's
  // windows painting; registered as a window owned by it meanwhile.
  QMessageBox box(Icon(type), captionText, ToQString(text), Buttons(type), TopLevelWidgetOf(owner));
  box.setWindowModality(Qt::ApplicationModal);
  FitCaption(box, captionText);
  bool finished = false;
  QObject::connect(&box, &QMessageBox::finished, [&finished] {
    finished = true;
    WakeMessageLoop();
  });
  HWND boxWindow = AdoptWidget(&box, owner, u"MessageBox");
  box.show();
  const bool answered = RunModalLoop([&finished] { return finished; });
  RemoveWindow(boxWindow);
  if (!answered) return AnswerThatChangesNothing(type);
  QAbstractButton* clicked = box.clickedButton();
  if (clicked == nullptr) return (type & 0xF) == MB_OK ? IDOK : IDCANCEL;
  return Answer(box.standardButton(clicked));
}
