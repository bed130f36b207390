// Single-line edit controls. The field draws its own text: each character
// on its own, as stored, left to right at the sum of the advances before it.
// Nothing can reorder it that way: a toolkit line edit, or a whole run
// handed to the text engine, would apply the bidirectional algorithm to
// right-to-left text, which the field holds in display order already (even a
// left-to-right override in front of the run is not kept by every path).
// Typing inserts in front of the caret, so words typed in reading order land
// in display order.
#include <QClipboard>
#include <QFontInfo>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "platform/edit.h"
#include "platform/qt/accessibility.h"
#include "platform/qt/clipboard_internal.h"
#include "platform/qt/controls.h"
#include "platform/qt/strings.h"
#include "platform/qt/theme.h"

namespace {
constexpr DWORD kAlignMask = 0x0003;
constexpr int kDefaultLimit = 0x7FFE;
constexpr int kMargin = 2;  // between the border and the text
constexpr int kSmallestShrunkSize = 6;  // pixels: a multi-line text shrinks no further

// What an undo brings back.
struct EditState {
  QString text;
  int anchor = 0;
  int caret = 0;
};

// A string typed or pasted in reading order, as the field stores it.
QString Reversed(const QString& text) {
  QString reversed = text;
  std::reverse(reversed.begin(), reversed.end());
  return reversed;
}

// One line of a multi-line field: the characters from start to end.
struct Line {
  qsizetype start;
  qsizetype end;
  int width;
};

// Breaks `text` into lines of at most `room` pixels (at least one character
// each), from its start, or from its end (reading order of right-to-left
// text held in display order), the first line read first.
std::vector<Line> BreakLines(const QString& text, const QFontMetrics& metrics, int room,
                             bool fromEnd) {
  std::vector<Line> lines;
  qsizetype done = 0;
  while (done < text.size()) {
    Line line{0, 0, 0};
    qsizetype taken = 0;
    for (; done + taken < text.size(); ++taken) {
      const qsizetype at = fromEnd ? text.size() - 1 - done - taken : done + taken;
      const int advance = metrics.horizontalAdvance(text[at]);
      if (taken > 0 && line.width + advance > room) break;
      line.width += advance;
    }
    line.start = fromEnd ? text.size() - done - taken : done;
    line.end = line.start + taken;
    lines.push_back(line);
    done += taken;
  }
  return lines;
}

// What typing may put in the field: printable characters, no surrogates.
QString Printable(const QString& text) {
  QString kept;
  for (const QChar c : text)
    if (c.unicode() >= 0x20 && c.unicode() != 0x7F && !c.isSurrogate()) kept += c;
  return kept;
}

class EditWidget : public ControlWidget {
 public:
  EditWidget(QWidget* parent, DWORD style) : ControlWidget(parent, style) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    setCursor(Qt::IBeamCursor);
  }

  const QString& Text() const { return state_.text; }
  int SelectionStart() const { return std::min(state_.anchor, state_.caret); }
  int SelectionEnd() const { return std::max(state_.anchor, state_.caret); }

  void SetText(const QString& text) {
    state_ = EditState{text, 0, 0};
    undo_.reset();
    typing_ = false;
    Changed();
  }
  void SetLimit(int limit) { limit_ = limit > 0 ? limit : kDefaultLimit; }

  void Select(int anchor, int caret) {
    const int length = static_cast<int>(state_.text.size());
    if (anchor < 0) {
      state_.anchor = state_.caret;
    } else {
      state_.caret = caret < 0 ? length : std::min(caret, length);
      state_.anchor = std::min(anchor, length);
    }
    typing_ = false;
    Changed();
  }

  // Replaces the selection with as much of `text` as the limit leaves room
  // for; the caret goes after it.
  void ReplaceSelection(const QString& text, bool undoable) {
    if (undoable) Remember(false);
    else undo_.reset();
    Replace(text);
    typing_ = false;
    Changed();
  }

  bool Undo() {
    if (!undo_) return false;
    std::swap(*undo_, state_);
    typing_ = false;
    Changed();
    return true;
  }
  bool CanUndo() const { return undo_.has_value(); }

 protected:
  void paintEvent(QPaintEvent*) override;
  void PaintLines(QPainter& painter) const;
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override {
    if (!event->commitString().isEmpty()) Type(event->commitString());
    event->accept();
  }
  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override {
    if (query == Qt::ImCursorRectangle) return QRect(CaretX(), 0, 1, height());
    if (query == Qt::ImEnabled) return true;
    return QWidget::inputMethodQuery(query);
  }
  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() != Qt::LeftButton) return;
    setFocus(Qt::MouseFocusReason);
    const int at = PositionAt(event->position().x());
    Select(event->modifiers() & Qt::ShiftModifier ? state_.anchor : at, at);
  }
  void mouseMoveEvent(QMouseEvent* event) override {
    if (event->buttons() & Qt::LeftButton) Select(state_.anchor, PositionAt(event->position().x()));
  }
  void mouseDoubleClickEvent(QMouseEvent*) override { Select(0, -1); }
  void focusInEvent(QFocusEvent*) override { update(); }
  void focusOutEvent(QFocusEvent*) override { update(); }
  void resizeEvent(QResizeEvent*) override { Changed(); }
  void changeEvent(QEvent* event) override {
    if (event->type() == QEvent::FontChange) Changed();
    QWidget::changeEvent(event);
  }

 private:
  QRect Inner() const {
    const int border = (Style() & WS_BORDER) ? 1 : 0;
    return rect().adjusted(border + kMargin, border, -(border + kMargin), -border);
  }
  // The width of the first `count` characters, drawn as stored.
  int Advance(int count) const {
    const QFontMetrics metrics = fontMetrics();
    int width = 0;
    for (int i = 0; i < count && i < state_.text.size(); ++i)
      width += metrics.horizontalAdvance(state_.text[i]);
    return width;
  }
  // Each character at its place, left to right.
  void DrawCharacters(QPainter& painter, int baseline) const {
    const QFontMetrics metrics = fontMetrics();
    int x = Origin();
    for (const QChar c : state_.text) {
      painter.drawText(QPoint(x, baseline), QString(c));
      x += metrics.horizontalAdvance(c);
    }
  }
  // Where the text's left end lies.
  int Origin() const {
    const QRect inner = Inner();
    const int width = Advance(static_cast<int>(state_.text.size()));
    if (width > inner.width()) return inner.left() - scroll_;
    switch (Style() & kAlignMask) {
      case ES_RIGHT: return inner.right() + 1 - width;
      case ES_CENTER: return inner.left() + (inner.width() - width) / 2;
      default: return inner.left();
    }
  }
  int CaretX() const { return Origin() + Advance(state_.caret); }
  int PositionAt(double x) const {
    int best = 0;
    for (int i = 1; i <= state_.text.size(); ++i)
      if (std::abs(Origin() + Advance(i) - x) < std::abs(Origin() + Advance(best) - x)) best = i;
    return best;
  }

  // Keeps the caret in view when the text is wider than the field, and
  // tells the dialog when the text is another.
  void Changed() {
    const int width = Advance(static_cast<int>(state_.text.size()));
    const int room = Inner().width();
    const int caret = Advance(state_.caret);
    if (caret - scroll_ < 0) scroll_ = caret;
    if (caret - scroll_ > room - 1) scroll_ = caret - room + 1;
    scroll_ = std::clamp(scroll_, 0, std::max(0, width - room + 1));
    update();
    if (state_.text != notified_) NotifyChange();
    AnnounceEditChanged(this);
  }
  void NotifyChange() {
    notified_ = state_.text;
    const Window* record = LookUpWindow(Handle());
    if (record == nullptr) return;
    SendFromEventHandler(record->parent, WM_COMMAND,
                         MAKEWPARAM(static_cast<WORD>(record->id), EN_CHANGE),
                         reinterpret_cast<LPARAM>(record->handle));
  }

  void Remember(bool typing) {
    if (!(typing && typing_)) undo_ = state_;
    typing_ = typing;
  }
  void Replace(const QString& text) {
    const int start = SelectionStart();
    state_.text.remove(start, SelectionEnd() - start);
    const int room = std::max(0, limit_ - static_cast<int>(state_.text.size()));
    const QString inserted = text.left(room);
    state_.text.insert(start, inserted);
    state_.caret = state_.anchor = start + static_cast<int>(inserted.size());
  }

  // Each character goes in at the caret, which stays in front of it.
  void Type(const QString& typed) {
    const QString text = Printable(typed);
    if (text.isEmpty()) return;
    Remember(true);
    const int start = SelectionStart();
    Replace(Reversed(text));
    state_.caret = state_.anchor = start;
    Changed();
  }
  void Erase(int from, int to) {
    if (from < 0 || to > state_.text.size() || from >= to) return;
    Remember(false);
    state_.text.remove(from, to - from);
    state_.caret = state_.anchor = from;
    typing_ = false;
    Changed();
  }
  void MoveCaret(int to, bool extend) {
    to = std::clamp(to, 0, static_cast<int>(state_.text.size()));
    Select(extend ? state_.anchor : to, to);
  }
  void Copy() const {
    const QString selected = state_.text.mid(SelectionStart(), SelectionEnd() - SelectionStart());
    if (selected.isEmpty()) return;
    KeepClipboardTextUtf8();
    QGuiApplication::clipboard()->setText(Reversed(selected));
  }
  bool ControlKey(QKeyEvent* event);
  bool EditingKey(QKeyEvent* event);

  EditState state_;
  QString notified_;  // the text the dialog was last told of
  std::optional<EditState> undo_;
  bool typing_ = false;  // the last change was typing: more typing joins its undo
  int limit_ = kDefaultLimit;
  int scroll_ = 0;  // how far a text wider than the field is moved left
};

void EditWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), SurfaceGround());
  if (Style() & WS_BORDER) {
    painter.setPen(SurfaceText());
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
  }
  const QRect inner = Inner();
  painter.setClipRect(inner);
  painter.setPen(SurfaceText());
  if (Style() & ES_MULTILINE) return PaintLines(painter);
  const QFontMetrics metrics = fontMetrics();
  const int top = inner.top() + (inner.height() - metrics.height()) / 2;
  const int baseline = top + metrics.ascent();
  DrawCharacters(painter, baseline);
  if (!hasFocus()) return;
  if (SelectionStart() != SelectionEnd()) {
    const int left = Origin() + Advance(SelectionStart());
    const QRect selected(left, top, Origin() + Advance(SelectionEnd()) - left, metrics.height());
    painter.fillRect(selected, palette().color(QPalette::Highlight));
    painter.save();
    painter.setClipRect(selected & inner);
    painter.setPen(palette().color(QPalette::HighlightedText));
    DrawCharacters(painter, baseline);
    painter.restore();
  }
  painter.fillRect(QRect(CaretX(), top, 1, metrics.height()), SurfaceText());
}

void EditWidget::PaintLines(QPainter& painter) const {
  const QRect inner = Inner();
  const bool fromEnd = (Style() & kAlignMask) == ES_RIGHT;
  QFont font = this->font();
  int size = font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
  std::vector<Line> lines = BreakLines(state_.text, QFontMetrics(font), inner.width(), fromEnd);
  while (static_cast<int>(lines.size()) * QFontMetrics(font).height() > inner.height() &&
         size > kSmallestShrunkSize) {
    size = std::max(kSmallestShrunkSize, size * 9 / 10);
    font.setPixelSize(size);
    lines = BreakLines(state_.text, QFontMetrics(font), inner.width(), fromEnd);
  }
  painter.setFont(font);
  const QFontMetrics metrics(font);
  int baseline = inner.top() + metrics.ascent();
  for (const Line& line : lines) {
    int x = inner.left();
    if ((Style() & kAlignMask) == ES_RIGHT) x = inner.right() + 1 - line.width;
    if ((Style() & kAlignMask) == ES_CENTER) x = inner.left() + (inner.width() - line.width) / 2;
    for (qsizetype i = line.start; i < line.end; ++i) {
      painter.drawText(QPoint(x, baseline), QString(state_.text[i]));
      x += metrics.horizontalAdvance(state_.text[i]);
    }
    baseline += metrics.height();
  }
}

bool EditWidget::ControlKey(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_A: Select(0, -1); return true;
    case Qt::Key_Z: Undo(); return true;
    case Qt::Key_C: Copy(); return true;
    case Qt::Key_X:
      Copy();
      Erase(SelectionStart(), SelectionEnd());
      return true;
    case Qt::Key_V: Type(QGuiApplication::clipboard()->text()); return true;
    default: return false;
  }
}

// Backspace takes the character typed last, which lies right of the caret;
// Delete the one left of it.
bool EditWidget::EditingKey(QKeyEvent* event) {
  const bool extend = (event->modifiers() & Qt::ShiftModifier) != 0;
  const bool selection = SelectionStart() != SelectionEnd();
  const int caret = state_.caret;
  switch (event->key()) {
    case Qt::Key_Backspace:
      selection ? Erase(SelectionStart(), SelectionEnd()) : Erase(caret, caret + 1);
      return true;
    case Qt::Key_Delete:
      selection ? Erase(SelectionStart(), SelectionEnd()) : Erase(caret - 1, caret);
      return true;
    case Qt::Key_Left:
      MoveCaret(selection && !extend ? SelectionStart() : caret - 1, extend);
      return true;
    case Qt::Key_Right:
      MoveCaret(selection && !extend ? SelectionEnd() : caret + 1, extend);
      return true;
    case Qt::Key_Home: MoveCaret(static_cast<int>(state_.text.size()), extend); return true;
    case Qt::Key_End: MoveCaret(0, extend); return true;
    case Qt::Key_Up:
    case Qt::Key_Down: return true;
    default: return false;
  }
}

void EditWidget::keyPressEvent(QKeyEvent* event) {
  if (PassDialogKey(event)) return;
  const Qt::KeyboardModifiers modifiers = event->modifiers();
  const bool control = (modifiers & Qt::ControlModifier) != 0;
  const bool alt = (modifiers & Qt::AltModifier) != 0;
  if (control && !alt && ControlKey(event)) return;
  if (EditingKey(event)) return;
  // Ctrl+Alt is AltGr on some keyboards, which types.
  if (control == alt && !Printable(event->text()).isEmpty()) {
    Type(event->text());
    return;
  }
  event->ignore();
}

EditWidget* EditOf(HWND window) { return dynamic_cast<EditWidget*>(ControlOf(window)); }

LRESULT CopyText(const QString& text, WPARAM capacity, LPARAM buffer) {
  auto* out = reinterpret_cast<LPWSTR>(buffer);
  if (out == nullptr || capacity == 0) return 0;
  const auto length = std::min<qsizetype>(text.size(), static_cast<qsizetype>(capacity - 1));
  std::copy_n(text.utf16(), length, out);
  out[length] = 0;
  return static_cast<LRESULT>(length);
}

LRESULT GetSelection(const EditWidget& edit, WPARAM startOut, LPARAM endOut) {
  const auto start = static_cast<DWORD>(edit.SelectionStart());
  const auto end = static_cast<DWORD>(edit.SelectionEnd());
  if (auto* out = reinterpret_cast<DWORD*>(startOut)) *out = start;
  if (auto* out = reinterpret_cast<DWORD*>(endOut)) *out = end;
  return MAKELPARAM(static_cast<WORD>(std::min<DWORD>(start, 0xFFFF)),
                    static_cast<WORD>(std::min<DWORD>(end, 0xFFFF)));
}

LRESULT EditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  EditWidget* edit = EditOf(window);
  if (edit == nullptr) return DefControlProc(window, message, wParam, lParam);
  switch (message) {
    case WM_SETTEXT: edit->SetText(ToQString(reinterpret_cast<LPCWSTR>(lParam))); return TRUE;
    case WM_GETTEXT: return CopyText(edit->Text(), wParam, lParam);
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(edit->Text().size());
    case EM_LIMITTEXT: edit->SetLimit(static_cast<int>(std::min<WPARAM>(wParam, kDefaultLimit))); return 0;
    case EM_GETSEL: return GetSelection(*edit, wParam, lParam);
    case EM_SETSEL:
      edit->Select(static_cast<int>(static_cast<LPARAM>(wParam)), static_cast<int>(lParam));
      return 0;
    case EM_REPLACESEL:
      edit->ReplaceSelection(ToQString(reinterpret_cast<LPCWSTR>(lParam)), wParam != FALSE);
      return 0;
    case EM_UNDO: return edit->Undo() ? TRUE : FALSE;
    case EM_CANUNDO: return edit->CanUndo() ? TRUE : FALSE;
    default: return DefControlProc(window, message, wParam, lParam);
  }
}
}  // namespace

HWND CreateEditControl(const ControlSetup& setup) {
  auto* widget = new EditWidget(nullptr, setup.layout.style);
  return AddControl(setup, u"EDIT", EditProc, widget, setup.area.size());
}
