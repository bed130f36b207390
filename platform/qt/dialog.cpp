// Modal dialogs: the dialog window and its caption strip, the modal loop,
// the dialog manager's default handling and the shell's dialog set-up.
#include "platform/dialog.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include "platform/colour_scheme.h"
#include "platform/dialog_template.h"
#include "platform/gdi.h"
#include "platform/qt/controls.h"
#include "platform/qt/dialog_layer.h"
#include "platform/qt/host_widget.h"
#include "platform/qt/resources_internal.h"
#include "platform/qt/window_internal.h"
#include "platform/resources.h"

namespace {
// The class of every dialog window, as on the handheld.
constexpr char16_t kDialogClass[] = u"#32770";
constexpr WORD kSystemPointSize = 8;
constexpr WORD kBnClicked = 0;
constexpr int kBorder = 1;  // of a dialog without the desktop's frame
// A template's signature and total size, the bytes before its fields.
constexpr std::size_t kTemplateHeader = 8;

// The handheld's caption: the dialog's title at the left, "OK" at the right.
class CaptionStrip : public QWidget {
 public:
  CaptionStrip(QWidget* host, HWND dialog, const QString& title, const QFont& font)
      : QWidget(host), ok_(new QToolButton(this)) {
    setObjectName(QStringLiteral("CaptionStrip"));
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, colours.color(QPalette::Highlight));
    colours.setColor(QPalette::WindowText, colours.color(QPalette::HighlightedText));
    setPalette(colours);

    auto* titleLabel = new QLabel(title, this);
    QFont bold = font;
    bold.setBold(true);
    titleLabel->setFont(bold);
    ok_->setObjectName(QStringLiteral("CaptionOk"));
    // The toolkit's own word for its OK buttons, in the interface language.
    ok_->setText(QCoreApplication::translate("QPlatformTheme", "OK"));
    ok_->setFont(bold);
    ok_->setFocusPolicy(Qt::NoFocus);
    QObject::connect(ok_, &QToolButton::clicked, [dialog] {
      PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, kBnClicked), 0);
    });

    // As high with "OK" as without it.
    titleLabel->setMinimumHeight(ok_->sizeHint().height());
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(6, 2, 2, 2);
    row->addWidget(titleLabel, 1);
    row->addWidget(ok_);
  }

  void ShowOk(bool shown) { ok_->setVisible(shown); }

 private:
  QToolButton* ok_;
};

// A dialog while it runs. It lives in the frame of DialogBoxIndirectParamW;
// the table below knows it from just before WM_INITDIALOG until WM_DESTROY.
struct Dialog {
  DLGPROC proc = nullptr;
  QSize baseUnits;
  CaptionStrip* caption = nullptr;
  // Where it stays when its owner moves or changes size: over the whole
  // owner (a layer inside it, dialog_layer.h), or at the same offset from
  // the owner's top-left corner.
  bool coversOwner = false;
  QPoint offsetFromOwner;
  bool initialised = false;
  bool ended = false;
  bool destroyed = false;
  INT_PTR result = 0;
};

std::map<HWND, Dialog*> dialogs;

Dialog* FindDialog(HWND window) {
  const auto found = dialogs.find(window);
  return found == dialogs.end() ? nullptr : found->second;
}

bool HaveGui() { return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr; }

// The template's font; "System" is the desktop's own. Point sizes are
// taken at 96 logical pixels per inch, the layer's unit.
QFont DialogFont(const DialogTemplate& layout) {
  const bool own = (layout.style & DS_SETFONT) && !layout.fontName.empty();
  const QString face = own ? QString::fromStdU16String(layout.fontName) : QStringLiteral("System");
  const int points = own && layout.pointSize != 0 ? layout.pointSize : kSystemPointSize;
  QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  if (face.compare(QStringLiteral("System"), Qt::CaseInsensitive) != 0) font.setFamily(face);
  font.setPixelSize(std::max(1, (points * 96 + 36) / 72));
  return font;
}

// The average width of the letters and the line height.
QSize BaseUnits(const QFont& font) {
  const QFontMetrics metrics(font);
  const int letters = metrics.horizontalAdvance(
      QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  return QSize(std::max(1, (letters / 26 + 1) / 2), std::max(1, metrics.height()));
}

int ToPixels(int units, int baseUnit, int parts) {
  return static_cast<int>(std::lround(static_cast<double>(units) * baseUnit / parts));
}

// Where a dialog covers or centres on: its owner's top-level window, or
// the screen.
QRect OwnerArea(HWND owner) {
  if (const QWidget* top = TopLevelWidgetOf(owner)) return top->geometry();
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 480, 640);
}

// The template's size is that of the client area; the caption strip and
// the border come around it.
QRect TemplateGeometry(const DialogTemplate& layout, QSize units, int captionHeight, int border,
                       QRect owner) {
  const QSize size(std::max(0, ToPixels(layout.width, units.width(), 4)) + 2 * border,
                   std::max(0, ToPixels(layout.height, units.height(), 8)) + captionHeight +
                       2 * border);
  if (layout.style & DS_CENTER)
    return QRect(owner.x() + (owner.width() - size.width()) / 2,
                 owner.y() + (owner.height() - size.height()) / 2, size.width(), size.height());
  return QRect(owner.topLeft() + QPoint(ToPixels(layout.x, units.width(), 4),
                                        ToPixels(layout.y, units.height(), 8)),
               size);
}

BOOL MoveTo(HWND window, const QRect& area) {
  return MoveWindow(window, area.x(), area.y(), area.width(), area.height(), TRUE);
}

// Puts a dialog that does not cover its owner back at its offset from it
// (X11; a Wayland compositor places it itself).
void PlaceOverOwner(HWND window) {
  const Dialog* dialog = FindDialog(window);
  const QWidget* owner = TopLevelWidgetOf(GetParent(window));
  const Window* record = LookUpWindow(window);
  if (dialog == nullptr || dialog->coversOwner || owner == nullptr || record == nullptr) return;
  MoveTo(window,
         QRect(owner->geometry().topLeft() + dialog->offsetFromOwner, record->widget->size()));
}

// Keeps a dialog in its place while its owner moves or changes size: the
// desktop may place the owner only after the dialog has opened.
class OwnerFollower : public QObject {
 public:
  OwnerFollower(QObject* parent, HWND dialog) : QObject(parent), dialog_(dialog) {}

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Move || event->type() == QEvent::Resize) PlaceOverOwner(dialog_);
    return false;
  }

 private:
  HWND dialog_;
};

// The dialog manager's handling of what the procedure left alone.
LRESULT DefaultHandling(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) EndDialog(window, LOWORD(wParam));
      return 0;
    case WM_CLOSE: return SendMessageW(window, WM_COMMAND, MAKEWPARAM(IDCANCEL, kBnClicked), 0);
    default: return DefWindowProcW(window, message, wParam, lParam);
  }
}

bool IsEnterOrEscape(UINT message, WPARAM key) {
  return message == WM_KEYDOWN && (key == VK_RETURN || key == VK_ESCAPE);
}

// The window procedure of every dialog: the dialog procedure first, then
// the default handling.
LRESULT DialogWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Dialog* dialog = FindDialog(window);
  if (dialog == nullptr || !dialog->initialised)
    return DefaultHandling(window, message, wParam, lParam);
  if (IsEnterOrEscape(message, wParam)) {
    const WORD command = wParam == VK_RETURN ? IDOK : IDCANCEL;
    return SendMessageW(window, WM_COMMAND, MAKEWPARAM(command, kBnClicked), 0);
  }
  const INT_PTR handled = dialog->proc(window, message, wParam, lParam);
  if (message == WM_DESTROY) {
    dialog->destroyed = true;
    dialogs.erase(window);
  }
  if (handled != FALSE) return handled;
  return DefaultHandling(window, message, wParam, lParam);
}

bool RegisterDialogClass() {
  static const bool registered = [] {
    const WNDCLASSW dialogClass{CS_HREDRAW | CS_VREDRAW, DialogWindowProc, 0, 0, nullptr,
                                nullptr, nullptr, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1),
                                nullptr, kDialogClass};
    return RegisterClassW(&dialogClass) != 0;
  }();
  return registered;
}

// The handheld's caption replaces the desktop's; a thin border in the
// caption's colour shows where the dialog ends.
void DropDesktopFrame(HostWidget* host) {
  host->setWindowFlags(host->windowFlags() | Qt::FramelessWindowHint);
  QPalette colours = host->palette();
  colours.setColor(QPalette::Window, colours.color(QPalette::Highlight));
  host->setPalette(colours);
  host->setAutoFillBackground(true);
  host->SetBorder(kBorder);
}

// Gives the new dialog its template's size and place, and keeps that place
// relative to the owner.
void PlaceNewDialog(HWND window, const DialogTemplate& layout, HWND owner, int border,
                    Dialog& dialog) {
  const int captionHeight = dialog.caption != nullptr ? dialog.caption->sizeHint().height() : 0;
  const QRect ownerArea = OwnerArea(owner);
  const QRect area = TemplateGeometry(layout, dialog.baseUnits, captionHeight, border, ownerArea);
  MoveTo(window, area);
  if (QWidget* ownerWidget = TopLevelWidgetOf(owner)) {
    dialog.offsetFromOwner = area.topLeft() - ownerArea.topLeft();
    ownerWidget->installEventFilter(new OwnerFollower(LookUpWindow(window)->widget, window));
  }
}

// Makes the dialog's window, hidden, at its template's size and place.
HWND CreateDialogWindow(const DialogTemplate& layout, HWND owner, HINSTANCE instance,
                        Dialog& dialog) {
  const DWORD style = (layout.style & ~(WS_VISIBLE | WS_CHILD)) | WS_POPUP | WS_VSCROLL;
  HWND window = CreateWindowExW(layout.exStyle, kDialogClass, layout.title.c_str(), style,
                                CW_USEDEFAULT, CW_USEDEFAULT, 0, 0, owner, nullptr, instance,
                                nullptr);
  Window* record = LookUpWindow(window);
  if (record == nullptr || record->host == nullptr) return nullptr;
  HostWidget* host = record->host;
  const bool captionOk = (layout.exStyle & WS_EX_CAPTIONOKBTN) != 0;
  const bool frameless = captionOk || !(layout.style & WS_CAPTION);
  if (frameless) DropDesktopFrame(host);
  host->setWindowModality(Qt::ApplicationModal);

  const QFont font = DialogFont(layout);
  dialog.baseUnits = BaseUnits(font);
  if (captionOk) {
    dialog.caption = new CaptionStrip(host, window, QString::fromStdU16String(layout.title), font);
    host->SetTopStrip(dialog.caption);
  }
  // The scroll bar shows once the dialog gives it a range.
  const SCROLLINFO none{sizeof(SCROLLINFO), SIF_RANGE | SIF_POS, 0, 0, 0, 0, 0};
  SetScrollInfo(window, SB_VERT, &none, FALSE);
  PlaceNewDialog(window, layout, owner, frameless ? kBorder : 0, dialog);
  CreateDialogControls(window, layout, dialog.baseUnits, font);
  return window;
}

// Brings the owner back in front once its dialog is gone.
void ReturnToOwner(HWND owner) {
  if (Window* record = LookUpWindow(owner); record != nullptr && record->kind != WindowKind::Remote)
    ActivateLocalWindow(*record);
}

// The template's bytes: no further than the size its header declares, nor
// than the resource's when the bytes are one.
std::optional<DialogTemplate> ReadTemplate(const void* bytes) {
  if (bytes == nullptr) return std::nullopt;
  const auto* header = static_cast<const BYTE*>(bytes);
  std::size_t size = ResourceSizeAt(bytes);
  if (size == 0 || size >= kTemplateHeader) {
    const std::size_t declared = header[4] | (header[5] << 8) | (header[6] << 16) |
                                 (static_cast<std::size_t>(header[7]) << 24);
    size = size == 0 ? declared : std::min(size, declared);
  }
  return DecodeDialogTemplate(bytes, size);
}
}  // namespace

INT_PTR DialogBoxIndirectParamW(HINSTANCE instance, LPCDLGTEMPLATEW dialogTemplate, HWND owner,
                                DLGPROC proc, LPARAM param) {
  if (ClosingRequested()) return IDCANCEL;
  if (!HaveGui() || proc == nullptr || !RegisterDialogClass()) return -1;
  const std::optional<DialogTemplate> layout = ReadTemplate(dialogTemplate);
  if (!layout) return -1;
  if (!IsWindow(owner)) owner = nullptr;

  Dialog dialog;
  dialog.proc = proc;
  HWND window = CreateDialogWindow(*layout, owner, instance, dialog);
  if (window == nullptr) return -1;
  dialogs[window] = &dialog;
  dialog.initialised = true;
  const bool focusFirstTabStop = SendMessageW(window, WM_INITDIALOG, 0, param) != FALSE;
  if (!dialog.ended && !dialog.destroyed) {
    ShowWindow(window, SW_SHOW);
    if (focusFirstTabStop) FocusFirstTabStop(window);
  }

  const bool normal = RunModalLoop([&dialog] { return dialog.ended || dialog.destroyed; });
  const INT_PTR result = normal && dialog.ended ? dialog.result : IDCANCEL;
  if (!dialog.destroyed) DestroyWindow(window);
  dialogs.erase(window);
  UncoverOwner(window);
  ReturnToOwner(owner);
  return result;
}

INT_PTR DialogBoxParamW(HINSTANCE instance, LPCWSTR templateName, HWND owner, DLGPROC proc,
                        LPARAM param) {
  HRSRC resource = FindResourceW(instance, templateName, RT_DIALOG);
  const void* bytes = LoadResource(instance, resource);
  if (bytes == nullptr) return ClosingRequested() ? IDCANCEL : -1;
  return DialogBoxIndirectParamW(instance, static_cast<LPCDLGTEMPLATEW>(bytes), owner, proc, param);
}

BOOL EndDialog(HWND window, INT_PTR result) {
  Dialog* dialog = FindDialog(window);
  if (dialog == nullptr) return FALSE;
  dialog->ended = true;
  dialog->result = result;
  WakeMessageLoop();
  return TRUE;
}

LONG GetDialogBaseUnits() {
  const QSize units = HaveGui() ? BaseUnits(DialogFont(DialogTemplate{})) : QSize(6, 13);
  return static_cast<LONG>(MAKELPARAM(static_cast<WORD>(units.width()),
                                      static_cast<WORD>(units.height())));
}

BOOL SHInitDialog(SHINITDLGINFO* info) {
  if (info == nullptr) return FALSE;
  Dialog* dialog = FindDialog(info->hDlg);
  if (dialog == nullptr) return FALSE;
  if (!(info->dwMask & SHIDIM_FLAGS)) return TRUE;
  const DWORD flags = info->dwFlags;
  if (dialog->caption != nullptr) dialog->caption->ShowOk((flags & SHIDIF_DONEBUTTON) != 0);
  if (flags & (SHIDIF_SIZEDLG | SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_FULLSCREENNOMENUBAR)) {
    dialog->coversOwner = true;
    LookUpWindow(info->hDlg)->host->SetBorder(0);  // the owner's frame is the frame
    if (!CoverOwner(info->hDlg)) MoveTo(info->hDlg, OwnerArea(GetParent(info->hDlg)));
  }
  return TRUE;
}
