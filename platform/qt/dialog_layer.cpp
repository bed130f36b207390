// Covering dialogs as layers inside their owner's top-level window.
#include "platform/qt/dialog_layer.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <algorithm>
#include <vector>

#include "platform/qt/host_widget.h"
#include "platform/qt/window_internal.h"

namespace {
struct Layer {
  HWND dialog = nullptr;
  QPointer<QWidget> top;  // the owner's top-level widget
  QPointer<QWidget> owner;  // the owner's own widget
  QPointer<QWidget> focusBefore;
  QString titleBefore;
  std::vector<QPointer<QWidget>> blocked;  // what the layer took the input from
};

std::vector<Layer> layers;  // innermost last

std::vector<Layer>::iterator Find(HWND dialog) {
  return std::find_if(layers.begin(), layers.end(),
                      [dialog](const Layer& layer) { return layer.dialog == dialog; });
}

Layer* FindLayer(HWND dialog) {
  const auto found = Find(dialog);
  return found == layers.end() ? nullptr : &*found;
}

HostWidget* HostOf(HWND dialog) {
  const Window* record = LookUpWindow(dialog);
  return record != nullptr ? record->host : nullptr;
}

// Over the whole of the window, and at its size.
void FitLayer(HWND dialog) {
  const Layer* layer = FindLayer(dialog);
  HostWidget* host = HostOf(dialog);
  if (layer == nullptr || host == nullptr || !layer->top) return;
  host->setGeometry(layer->top->rect());
  if (host->LayOut()) host->NotifyResized();
}

// A layer that shows in an active window takes the focus (unless one of its
// controls has it already) and the activation.
void ActivateLayer(HWND dialog) {
  HostWidget* host = HostOf(dialog);
  if (host == nullptr || !host->isActiveWindow()) return;
  const QWidget* focused = QApplication::focusWidget();
  if (focused == nullptr || !host->isAncestorOf(focused)) {
    QWidget* wanted = host->focusWidget();
    if (wanted == nullptr || !host->isAncestorOf(wanted)) wanted = host->Client();
    wanted->setFocus(Qt::ActiveWindowFocusReason);
  }
  SendFromEventHandler(dialog, WM_ACTIVATE, WA_ACTIVE, 0);
}

// Follows the window's size and activates the layer when it shows. It lives
// as long as the dialog's widget.
class LayerKeeper : public QObject {
 public:
  LayerKeeper(HWND dialog, QWidget* top, QWidget* host)
      : QObject(host), dialog_(dialog), top_(top), host_(host) {
    top->installEventFilter(this);
    host->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == top_ && event->type() == QEvent::Resize) FitLayer(dialog_);
    if (watched == host_ && event->type() == QEvent::Show) ActivateLayer(dialog_);
    return false;
  }

 private:
  HWND dialog_;
  QObject* top_;
  QObject* host_;
};

// Every other part of the window (its client area, scroll bar, bars, an
// outer layer) takes no input while the layer is shown.
void BlockTheRest(Layer& layer, const QWidget* host) {
  for (QObject* child : layer.top->children()) {
    auto* widget = qobject_cast<QWidget*>(child);
    if (widget == nullptr || widget == host || widget->isWindow() || !widget->isEnabled()) continue;
    widget->setEnabled(false);
    layer.blocked.emplace_back(widget);
  }
}
}  // namespace

bool CoverOwner(HWND dialog) {
  if (FindLayer(dialog) != nullptr) {
    FitLayer(dialog);
    return true;
  }
  const Window* record = LookUpWindow(dialog);
  QWidget* top = TopLevelWidgetOf(GetParent(dialog));
  if (record == nullptr || record->host == nullptr || top == nullptr) return false;
  HostWidget* host = record->host;
  const Window* owner = LookUpWindow(GetParent(dialog));
  Layer layer{dialog, top, owner->widget, top->focusWidget(), top->windowTitle(), {}};
  host->setWindowModality(Qt::NonModal);
  host->setParent(top, Qt::Widget);
  host->raise();
  BlockTheRest(layer, host);
  top->setWindowTitle(QString::fromStdU16String(record->title));
  new LayerKeeper(dialog, top, host);
  layers.push_back(std::move(layer));
  FitLayer(dialog);
  return true;
}

void UncoverOwner(HWND dialog) {
  const auto found = Find(dialog);
  if (found == layers.end()) return;
  const Layer layer = std::move(*found);
  layers.erase(found);
  for (const QPointer<QWidget>& widget : layer.blocked)
    if (widget) widget->setEnabled(true);
  if (layer.top) layer.top->setWindowTitle(layer.titleBefore);
  // The focus goes back where it was in the owner, else to the owner.
  const bool wasInOwner = layer.focusBefore && layer.owner &&
                          (layer.focusBefore == layer.owner ||
                           layer.owner->isAncestorOf(layer.focusBefore));
  QWidget* focus = wasInOwner ? layer.focusBefore.data() : layer.owner.data();
  if (focus != nullptr) focus->setFocus(Qt::ActiveWindowFocusReason);
}

bool IsLayer(HWND window) { return FindLayer(window) != nullptr; }

HWND InnermostLayer(const QWidget* top) {
  const auto found = std::find_if(layers.rbegin(), layers.rend(),
                                  [top](const Layer& layer) { return layer.top == top; });
  return found == layers.rend() ? nullptr : found->dialog;
}
