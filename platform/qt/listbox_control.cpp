// List boxes: a toolkit list view inside the control, whose user actions
// become the list box notifications.
#include <QEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/listbox.h"
#include "platform/qt/accessibility.h"
#include "platform/qt/controls.h"
#include "platform/qt/strings.h"

namespace {

// The toolkit's list makes its first row current when it takes the focus,
// which draws it as if chosen; a list box with no selection shows none, and
// Down then selects the first row.
class RowList : public QListWidget {
 public:
  using QListWidget::QListWidget;

 protected:
  void focusInEvent(QFocusEvent* event) override {
    const QSignalBlocker quiet(this);
    QListWidget::focusInEvent(event);
    if (selectedItems().isEmpty())
      selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
  }
};

class ListBoxWidget : public ControlWidget {
 public:
  ListBoxWidget(DWORD style) : ControlWidget(nullptr, style), list_(new RowList(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(list_);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setFrameShape((style & WS_BORDER) ? QFrame::Box : QFrame::NoFrame);
    list_->setFrameShadow(QFrame::Plain);
    // One font for every row: the view need not measure each of them.
    list_->setUniformItemSizes(true);
    list_->installEventFilter(this);
    setFocusPolicy(Qt::StrongFocus);
    setFocusProxy(list_);
    connect(list_, &QListWidget::currentRowChanged, this, [this] {
      if (!quiet_) Notify(LBN_SELCHANGE);
    });
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] { Notify(LBN_DBLCLK); });
  }

  int Add(const QString& text) {
    const int at = (Style() & LBS_SORT) ? SortedPlace(text) : list_->count();
    list_->insertItem(at, text);
    return at;
  }
  void Reset() { Quietly([this] { list_->clear(); }); }
  int Count() const { return list_->count(); }
  int Selected() const {
    const QList<QListWidgetItem*> selected = list_->selectedItems();
    return selected.isEmpty() ? -1 : list_->row(selected.front());
  }
  LRESULT Select(int index) {
    if (index < -1 || index >= Count()) return LB_ERR;
    Quietly([this, index] {
      if (index == -1) {
        list_->clearSelection();
        return;
      }
      list_->setCurrentRow(index);
      list_->scrollToItem(list_->item(index));
    });
    return index;
  }
  // Where a sorted list takes `text`: after every text that does not sort
  // after it (a binary search: a face list holds a desktop's 1,500 families).
  int SortedPlace(const QString& text) const {
    int low = 0;
    int high = list_->count();
    while (low < high) {
      const int middle = low + (high - low) / 2;
      if (text.compare(list_->item(middle)->text(), Qt::CaseInsensitive) < 0)
        high = middle;
      else
        low = middle + 1;
    }
    return low;
  }
  // The row of the text at `index`, or nullptr.
  const QListWidgetItem* Item(int index) const {
    return index >= 0 && index < Count() ? list_->item(index) : nullptr;
  }
  // The first text after `after` (and around) that begins with `prefix`.
  int Find(int after, const QString& prefix) const {
    const int count = Count();
    if (prefix.isEmpty() || count == 0) return -1;
    const int start = after < 0 || after >= count ? 0 : after + 1;
    for (int k = 0; k < count; ++k) {
      const int i = (start + k) % count;
      if (list_->item(i)->text().startsWith(prefix, Qt::CaseInsensitive)) return i;
    }
    return -1;
  }

 protected:
  void FocusGivenEarly() override { Notify(LBN_SETFOCUS); }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != list_) return false;
    switch (event->type()) {
      case QEvent::FocusIn: Notify(LBN_SETFOCUS); return false;
      case QEvent::FocusOut: Notify(LBN_KILLFOCUS); return false;
      // Shown once the dialog is set up: it can name its list now.
      case QEvent::Show: NameAsDescribed(list_, Handle()); return false;
      case QEvent::KeyPress: return PassDialogKey(static_cast<QKeyEvent*>(event));
      default: return false;
    }
  }

 private:
  template <typename Change>
  void Quietly(Change change) {
    quiet_ = true;
    change();
    quiet_ = false;
  }
  void Notify(WORD code) {
    if (!(Style() & LBS_NOTIFY)) return;
    const Window* record = LookUpWindow(Handle());
    if (record == nullptr) return;
    SendFromEventHandler(record->parent, WM_COMMAND,
                         MAKEWPARAM(static_cast<WORD>(record->id), code),
                         reinterpret_cast<LPARAM>(record->handle));
  }

  QListWidget* list_;
  bool quiet_ = false;
};

ListBoxWidget* ListBoxOf(HWND window) { return dynamic_cast<ListBoxWidget*>(ControlOf(window)); }

LRESULT CopyItemText(const ListBoxWidget& list, WPARAM index, LPARAM buffer) {
  const QListWidgetItem* item = list.Item(static_cast<int>(index));
  auto* out = reinterpret_cast<LPWSTR>(buffer);
  if (item == nullptr || out == nullptr) return LB_ERR;
  const QString text = item->text();
  std::copy_n(text.utf16(), text.size(), out);
  out[text.size()] = 0;
  return static_cast<LRESULT>(text.size());
}

LRESULT ListBoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  ListBoxWidget* list = ListBoxOf(window);
  if (list == nullptr) return DefControlProc(window, message, wParam, lParam);
  const auto text = [lParam] { return ToQString(reinterpret_cast<LPCWSTR>(lParam)); };
  const int index = static_cast<int>(static_cast<LPARAM>(wParam));
  switch (message) {
    case LB_ADDSTRING: return list->Add(text());
    case LB_RESETCONTENT: list->Reset(); return 0;
    case LB_SETCURSEL: return list->Select(index);
    case LB_GETCURSEL: return list->Selected() < 0 ? LB_ERR : list->Selected();
    case LB_GETTEXT: return CopyItemText(*list, wParam, lParam);
    case LB_GETTEXTLEN: {
      const QListWidgetItem* item = list->Item(index);
      return item == nullptr ? LB_ERR : static_cast<LRESULT>(item->text().size());
    }
    case LB_GETCOUNT: return list->Count();
    case LB_FINDSTRING: {
      const int found = list->Find(index, text());
      return found < 0 ? LB_ERR : found;
    }
    case LB_SELECTSTRING: {
      const int found = list->Find(index, text());
      return found < 0 ? LB_ERR : list->Select(found);
    }
    default: return DefControlProc(window, message, wParam, lParam);
  }
}
}  // namespace

HWND CreateListBoxControl(const ControlSetup& setup) {
  auto* widget = new ListBoxWidget(setup.layout.style);
  return AddControl(setup, u"LISTBOX", ListBoxProc, widget, setup.area.size());
}
