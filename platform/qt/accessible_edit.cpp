// An edit control as a screen reader meets it: an editable text that reads
// in reading order, or a label named by the dialog where the dialog says the
// field only shows its text (a sample). The field keeps its text in display order (typing
// inserts in front of the caret), so the text and the caret are turned
// round for the reader.
#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>
#include <algorithm>
#include <utility>

#include "platform/edit.h"
#include "platform/qt/accessibility.h"
#include "platform/qt/controls.h"
#include "platform/qt/strings.h"

namespace {

constexpr int kLongestField = 0x7FFE;

HWND EditWindowOf(QObject* object) {
  auto* widget = qobject_cast<QWidget*>(object);
  if (widget == nullptr) return nullptr;
  const HWND window = WindowOfWidget(widget);
  const Window* record = LookUpWindow(window);
  return record != nullptr && record->widget == widget && record->kind == WindowKind::Control &&
                 QString::fromStdU16String(record->className).compare(u"EDIT", Qt::CaseInsensitive) == 0
             ? window
             : nullptr;
}

bool LeftToRight(QChar c) {
  const QChar::Direction direction = c.direction();
  return direction == QChar::DirL || direction == QChar::DirEN || direction == QChar::DirAN;
}

// The field's text in reading order: the stored text turned round, each run
// of left-to-right letters and digits (a font size) back in its own order.
QString ReadingText(HWND edit) {
  std::u16string stored(kLongestField + 1, u'\0');
  stored.resize(static_cast<std::size_t>(GetWindowTextW(edit, stored.data(), kLongestField + 1)));
  QString text = QString::fromStdU16String(stored);
  std::reverse(text.begin(), text.end());
  for (auto run = text.begin(); run != text.end();) {
    if (!LeftToRight(*run)) {
      ++run;
      continue;
    }
    const auto end = std::find_if_not(run, text.end(), LeftToRight);
    std::reverse(run, end);
    run = end;
  }
  return text;
}

// The caret's place in the text in reading order.
int ReadingCaret(HWND edit) {
  DWORD start = 0;
  DWORD end = 0;
  SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  const auto length = static_cast<int>(SendMessageW(edit, WM_GETTEXTLENGTH, 0, 0));
  return std::clamp(length - static_cast<int>(end), 0, length);
}

bool ShownAsLabel(const ACCESSIBLEINFO& described) {
  return described.role == AccessibleRole::Label;
}

class EditAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  EditAccessible(QWidget* widget, HWND edit)
      : QAccessibleWidget(widget, QAccessible::EditableText), edit_(edit) {}

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }
  QAccessible::Role role() const override {
    return ShownAsLabel(DescribeControl(edit_)) ? QAccessible::StaticText
                                                : QAccessible::EditableText;
  }
  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.editable = role() == QAccessible::EditableText;
    state.focusable = true;
    return state;
  }
  QString text(QAccessible::Text kind) const override {
    if (kind == QAccessible::Value) return ReadingText(edit_);
    const ACCESSIBLEINFO described = DescribeControl(edit_);
    if (kind == QAccessible::Name && ShownAsLabel(described))
      return QString::fromStdU16String(described.name);
    return QAccessibleWidget::text(kind);
  }

  // Selections are the field's own business; the reader is told none.
  void selection(int, int* startOffset, int* endOffset) const override {
    *startOffset = 0;
    *endOffset = 0;
  }
  int selectionCount() const override { return 0; }
  void addSelection(int, int) override {}
  void removeSelection(int) override {}
  void setSelection(int, int, int) override {}
  int cursorPosition() const override { return ReadingCaret(edit_); }
  void setCursorPosition(int) override {}
  QString text(int startOffset, int endOffset) const override {
    const QString all = ReadingText(edit_);
    const int length = static_cast<int>(all.size());
    startOffset = std::clamp(startOffset, 0, length);
    endOffset = endOffset < 0 ? length : std::clamp(endOffset, startOffset, length);
    return all.mid(startOffset, endOffset - startOffset);
  }
  int characterCount() const override { return static_cast<int>(SendMessageW(edit_, WM_GETTEXTLENGTH, 0, 0)); }
  QRect characterRect(int) const override { return QRect(); }
  int offsetAtPoint(const QPoint&) const override { return -1; }
  void scrollToSubstring(int, int) override {}
  QString attributes(int, int* startOffset, int* endOffset) const override {
    *startOffset = 0;
    *endOffset = characterCount();
    return QString();
  }

  // The text the reader was last told of; returns it and keeps `text`.
  QString TakeAnnounced(const QString& text) { return std::exchange(announced_, text); }

 private:
  HWND edit_;
  QString announced_;
};

}  // namespace

QAccessibleInterface* MakeEditAccessible(QObject* object) {
  const HWND edit = EditWindowOf(object);
  return edit != nullptr ? new EditAccessible(static_cast<QWidget*>(object), edit) : nullptr;
}

void AnnounceEditChanged(QWidget* edit) {
  if (!QAccessible::isActive()) return;
  auto* accessible = dynamic_cast<EditAccessible*>(QAccessible::queryAccessibleInterface(edit));
  if (accessible == nullptr) return;
  const HWND window = WindowOfWidget(edit);
  const QString text = ReadingText(window);
  const QString old = accessible->TakeAnnounced(text);
  if (old != text) {
    QAccessibleTextUpdateEvent changed(edit, 0, old, text);
    QAccessible::updateAccessibility(&changed);
  }
  QAccessibleTextCursorEvent moved(edit, ReadingCaret(window));
  QAccessible::updateAccessibility(&moved);
}
