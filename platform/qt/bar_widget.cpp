/*
 * Builds a horizontal bar of tool buttons, separators, an embedded menu bar or upward-opening
 * drop-down buttons, driven by toolbar-style window messages that BarProc hands to the BarWidget
 * behind a window handle. AddImages cuts a picture strip into equal images with a cleared
 * background. AddButtons must come after it, because a button whose image index is not yet in
 * images_ gets no icon. ShowImages repaints those icons whenever the palette changes. Clicks post
 * WM_COMMAND or WM_CLOSE to target_. positions_ keeps the widgets in layout order, so the tooltips
 * from SetToolTips line up with them index by index.
 */
#include "platform/qt/bar_widget.h"

#include <QEvent>
#include <QFrame>
#include <QPainter>
#include <QPixmap>
#include <QShortcut>
#include <QStyle>

#include "platform/menu.h"
#include "platform/qt/menu_internal.h"
#include "platform/qt/strings.h"
#include "platform/qt/theme.h"
#include "platform/qt/window_internal.h"
#include "platform/resources.h"
#include "platform/shell.h"

namespace {
constexpr int kIconSize = 16;
// Caps the buttons of one AddButtons call, which is ignored as a whole when over the cap, and the
// tooltips SetToolTips keeps.
constexpr int kMostButtons = 64;

// Small pictures scaled by whole pixels stay sharp on a HiDPI screen.
QIcon CrispIcon(const QImage& image) {
  QIcon icon;
  // A 16-pixel image yields 16, 32 and 48 pixel copies with nearest-pixel scaling. Each has its
  // device pixel ratio set, so every copy measures 16 logical pixels.
  for (int factor = 1; factor <= 3; ++factor) {
    QPixmap pixmap = QPixmap::fromImage(image.scaled(
        image.size() * factor, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    pixmap.setDevicePixelRatio(factor);
    icon.addPixmap(pixmap);
  }
  return icon;
}

// The picture's background (the colour of its top-left pixel) shows as the
// bar's own face.
QImage WithClearBackground(const QImage& strip) {
  // ARGB32 gives one QRgb per pixel in each scan line, with room for transparency. Only pixels
  // exactly equal to the top-left one, alpha included, become fully transparent. The caller must
  // pass a non-empty image so that pixel(0,0) exists.
  QImage image = strip.convertToFormat(QImage::Format_ARGB32);
  const QRgb background = image.pixel(0, 0);
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x)
      if (line[x] == background) line[x] = qRgba(0, 0, 0, 0);
  }
  return image;
}

QToolButton* MakeButton(QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setAutoRaise(true);
  // Without focus, a click leaves the keyboard focus where it was.
  button->setFocusPolicy(Qt::NoFocus);
  button->setIconSize(QSize(kIconSize, kIconSize));
  return button;
}

// The letter after "&" in a menu title, or 0.
QChar Mnemonic(const QString& title) {
  const qsizetype at = title.indexOf(QLatin1Char('&'));
  // Only the first '&' counts. "&File" gives 'F' and "Save &as" gives 'A', upper-cased to match
  // Qt's letter key codes. A trailing '&' gives the null QChar.
  return at >= 0 && at + 1 < title.size() ? title.at(at + 1).toUpper() : QChar();
}
}  // namespace

BarWidget::BarWidget() : layout_(new QHBoxLayout(this)) {
  layout_->setContentsMargins(2, 1, 2, 1);
  layout_->setSpacing(1);
  // The stretch stays after every position, so position i is also layout index i, and widgets
  // added after it sit at the trailing end.
  layout_->addStretch(1);
  setAutoFillBackground(true);
  setBackgroundRole(QPalette::Button);
  QToolButton probe;
  probe.setAutoRaise(true);
  probe.setIconSize(QSize(kIconSize, kIconSize));
  QMenuBar probeBar;
  probeBar.addMenu(QStringLiteral("&File"));
  // The bar is as tall as the taller of a probe tool button and a probe menu bar, plus 2 for the
  // top and bottom margins.
  setFixedHeight(std::max(probe.sizeHint().height(), probeBar.sizeHint().height()) + 2);
}

// Destroys menu_ whether InsertMenuBar set it or AddDropDown adopted it.
BarWidget::~BarWidget() { DestroyMenu(menu_); }

void BarWidget::AddPosition(QWidget* widget, int position) {
  // With three positions, 7 becomes 3 and -1 becomes 0. Tooltips are reapplied because the
  // positions after the insert have shifted.
  position = std::clamp(position, 0, Positions());
  positions_.insert(positions_.begin() + position, widget);
  layout_->insertWidget(position, widget);
  widget->show();
  ApplyToolTips();
}

bool BarWidget::InsertMenuBar(HMENU menu, int position) {
  // One menu per bar. A later call fails, as it also does once AddDropDown has adopted a menu.
  if (menu_ != nullptr) return false;
  menu_ = menu;
  auto* bar = new QMenuBar(this);
  bar->setNativeMenuBar(false);
  // Flat on the bar's face, a little apart from the buttons.
  bar->setStyleSheet(QStringLiteral("QMenuBar { background: transparent; border: none; }"));
  // The 6-pixel gap goes on the side facing the buttons: right when laid out left to right, left
  // when right to left.
  bar->setContentsMargins(isRightToLeft() ? 6 : 0, 0, isRightToLeft() ? 0 : 6, 0);
  // Qt measures a right-to-left menu bar against the width it has, so in a
  // layout it would shrink until its menus hide: it is measured left to
  // right, and keeps that width.
  bar->setLayoutDirection(Qt::LeftToRight);
  // Only top-level items with a submenu become menus; plain top-level commands are left out.
  for (int i = 0; i < GetMenuItemCount(menu); ++i)
    if (HMENU dropDown = GetSubMenu(menu, i))
      FillQtMenu(bar->addMenu(MenuItemText(menu, i)), dropDown, target_);
  bar->setMinimumWidth(bar->sizeHint().width());
  bar->setLayoutDirection(layoutDirection());
  AddPosition(bar, position);
  return true;
}

void BarWidget::AddDropDown(HMENU menu, int command, const QString& label, int subMenu) {
  // The first menu given is kept, so later drop-downs must come from the same menu for DropDownOf
  // to find their submenus.
  if (menu_ == nullptr) menu_ = menu;
  alongBottom_ = true;
  QToolButton* button = MakeButton(this);
  button->setText(label);
  button->setToolButtonStyle(Qt::ToolButtonTextOnly);
  auto* dropDown = new QMenu(MenuItemText(menu, subMenu), button);
  FillQtMenu(dropDown, GetSubMenu(menu, subMenu), target_);
  // The bar lies along the bottom edge: its drop-downs open upwards (and
  // right to left, leftwards from the button's right end), and without a
  // loop of their own.
  const auto open = [button, dropDown] {
    const QSize size = dropDown->sizeHint();
    // When right to left, the menu's right edge lines up with the button's: a button 80 wide and a
    // menu 120 wide give x = -40. A y of minus the menu's height puts it just above the button.
    const int x = button->isRightToLeft() ? button->width() - size.width() : 0;
    dropDown->popup(button->mapToGlobal(QPoint(x, -size.height())));
  };
  connect(button, &QToolButton::clicked, dropDown, open);
  // Alt and the drop-down's mnemonic open it, as a desktop menu bar does.
  const QChar letter = Mnemonic(MenuItemText(menu, subMenu));
  if (!letter.isNull()) {
    auto* shortcut = new QShortcut(QKeySequence(Qt::ALT | Qt::Key(letter.unicode())), this);
    connect(shortcut, &QShortcut::activated, dropDown, open);
  }
  // Records which submenu a command opens, for DropDownOf.
  dropDowns_.push_back(DropDown{command, subMenu});
  AddPosition(button, Positions());
}

HMENU BarWidget::DropDownOf(int command) const {
  for (const DropDown& dropDown : dropDowns_)
    if (dropDown.command == command) return GetSubMenu(menu_, dropDown.subMenu);
  return nullptr;
}

int BarWidget::AddImages(const QImage& strip, int count, int width, int height) {
  // A strip narrower than count*width or shorter than height is refused with -1.
  if (strip.isNull() || count <= 0 || width <= 0 || height <= 0 ||
      strip.width() < count * width || strip.height() < height)
    return -1;
  const QImage clear = WithClearBackground(strip);
  // Returns the index of the first new image. A strip of 4 and then one of 3 return 0 and 4, and
  // iBitmap addresses images across strips.
  const int first = static_cast<int>(images_.size());
  for (int i = 0; i < count; ++i) images_.push_back(clear.copy(i * width, 0, width, height));
  return first;
}

void BarWidget::AddButtons(const TBBUTTON* buttons, int count) {
  if (buttons == nullptr || count <= 0 || count > kMostButtons) return;
  for (int i = 0; i < count; ++i) {
    const TBBUTTON& entry = buttons[i];
    // A separator also takes a position, so it uses up a tooltip slot and counts in
    // TB_BUTTONCOUNT.
    if (entry.fsStyle & TBSTYLE_SEP) {
      auto* line = new QFrame(this);
      line->setFrameShape(QFrame::VLine);
      line->setFrameShadow(QFrame::Sunken);
      AddPosition(line, Positions());
      continue;
    }
    QToolButton* button = MakeButton(this);
    // An index outside images_ leaves the button without an icon.
    if (entry.iBitmap >= 0 && entry.iBitmap < static_cast<int>(images_.size()))
      imageButtons_.emplace_back(button, static_cast<std::size_t>(entry.iBitmap));
    button->setEnabled((entry.fsState & TBSTATE_ENABLED) != 0);
    // Only the low 16 bits of the command are kept. The notification code is 0, and lParam carries
    // bar_ as the sender. The message is posted, so it is handled after the click has returned.
    const WORD command = static_cast<WORD>(entry.idCommand);
    connect(button, &QToolButton::clicked, this, [this, command] {
      PostMessageW(target_, WM_COMMAND, MAKEWPARAM(command, 0), reinterpret_cast<LPARAM>(bar_));
    });
    AddPosition(button, Positions());
  }
  ShowImages();
}

void BarWidget::ShowImages() {
  // Images are recoloured for the current button face, so they are rebuilt on each palette change.
  const QColor ground = palette().color(QPalette::Button);
  for (const auto& [button, image] : imageButtons_)
    button->setIcon(CrispIcon(ForScheme(images_[image], ground)));
}

// The colour scheme changed.
void BarWidget::changeEvent(QEvent* event) {
  if (event->type() == QEvent::PaletteChange) ShowImages();
  QWidget::changeEvent(event);
}

void BarWidget::SetToolTips(const LPCWSTR* texts, int count) {
  toolTips_.clear();
  // NULL texts clear every tooltip. At most kMostButtons are kept, each translated through
  // LoadMessageText.
  for (int i = 0; texts != nullptr && i < std::min(count, kMostButtons); ++i)
    toolTips_.push_back(ToQString(LoadMessageText(texts[i])));
  ApplyToolTips();
}

void BarWidget::ApplyToolTips() {
  for (std::size_t i = 0; i < positions_.size(); ++i) {
    // Tooltip i goes to position i, whatever that widget is. An empty tip leaves any earlier
    // accessible name in place.
    const QString tip = i < toolTips_.size() ? toolTips_[i] : QString();
    positions_[i]->setToolTip(tip);
    // An icon button is known to a screen reader by its tooltip.
    if (!tip.isEmpty()) positions_[i]->setAccessibleName(tip);
  }
}

void BarWidget::AddCloseButton() {
  // Added once, after the stretch at the trailing end. It is not in positions_, so it gets no
  // tooltip and TB_BUTTONCOUNT leaves it out.
  if (closeButton_ != nullptr) return;
  QToolButton* button = MakeButton(this);
  closeButton_ = button;
  button->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
  connect(button, &QToolButton::clicked, this, [this] { PostMessageW(target_, WM_CLOSE, 0, 0); });
  layout_->addWidget(button);
}

void BarWidget::FollowParentWidth() {
  if (parentWidget() == nullptr) return;
  parentWidget()->installEventFilter(this);
  // The event filter below keeps this width on every later resize of the parent.
  setGeometry(0, 0, parentWidget()->width(), height());
}

// A line where the bar meets the page.
void BarWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setPen(palette().color(QPalette::Mid));
  // The line lies on the top row when the bar is along the bottom, else on the bottom row.
  const int y = alongBottom_ ? 0 : height() - 1;
  painter.drawLine(0, y, width() - 1, y);
}

bool BarWidget::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parentWidget() && event->type() == QEvent::Resize)
    resize(parentWidget()->width(), height());
  // Never consumes an event; the parent resizes as usual.
  return false;
}

BarWidget* BarOf(HWND bar) {
  const Window* record = LookUpWindow(bar);
  // NULL for an unknown handle or one whose widget is not a BarWidget.
  return record != nullptr ? dynamic_cast<BarWidget*>(record->widget.data()) : nullptr;
}

LRESULT BarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  BarWidget* bar = BarOf(window);
  // Unknown handles and unlisted messages go to DefWindowProcW. TB_ADDBUTTONS answers TRUE even
  // when AddButtons ignored the array.
  if (bar == nullptr) return DefWindowProcW(window, message, wParam, lParam);
  switch (message) {
    case TB_ADDBUTTONS:
      bar->AddButtons(reinterpret_cast<const TBBUTTON*>(lParam), static_cast<int>(wParam));
      return TRUE;
    case TB_SETTOOLTIPS:
      bar->SetToolTips(reinterpret_cast<const LPCWSTR*>(lParam), static_cast<int>(wParam));
      return 0;
    case TB_BUTTONCOUNT: return bar->Positions();
    case SHCMBM_GETSUBMENU: return reinterpret_cast<LRESULT>(bar->DropDownOf(static_cast<int>(lParam)));
    default: return DefWindowProcW(window, message, wParam, lParam);
  }
}
