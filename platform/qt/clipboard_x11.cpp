// X11 only: text the reader owns (the clipboard or the primary selection)
// is offered in UTF-8 alone. Qt offers text under STRING and TEXT as well,
// converted to Latin-1, which turns every Hebrew letter into "?". While the
// text owned holds a character beyond Latin-1, the list of targets leaves
// those two out and a request for either is refused; UTF8_STRING,
// text/plain;charset=utf-8 and text/plain are answered by Qt as before.
#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <cstdlib>
#include <map>
#include <vector>

#include "platform/qt/clipboard_internal.h"

namespace {

class Utf8TextOnly : public QAbstractNativeEventFilter {
 public:
  explicit Utf8TextOnly(xcb_connection_t* connection) : connection_(connection) {}

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7F) != XCB_SELECTION_REQUEST) return false;
    const auto& request = *reinterpret_cast<const xcb_selection_request_event_t*>(event);
    const QMimeData* data = OwnedData(request.selection);
    if (data == nullptr || !BeyondLatin1(data->text())) return false;
    if (request.target == Atom("TARGETS")) {
      AnswerTargets(request, *data);
      return true;
    }
    if (request.target == XCB_ATOM_STRING || request.target == Atom("TEXT")) {
      Notify(request, XCB_ATOM_NONE);  // refused
      return true;
    }
    return false;
  }

 private:
  xcb_atom_t Atom(const QByteArray& name) {
    const auto found = atoms_.find(name);
    if (found != atoms_.end()) return found->second;
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection_, xcb_intern_atom(connection_, 0, static_cast<uint16_t>(name.size()), name.constData()),
        nullptr);
    const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    atoms_.emplace(name, atom);
    return atom;
  }

  const QMimeData* OwnedData(xcb_atom_t selection) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (selection == Atom("CLIPBOARD") && clipboard->ownsClipboard())
      return clipboard->mimeData(QClipboard::Clipboard);
    if (selection == XCB_ATOM_PRIMARY && clipboard->ownsSelection())
      return clipboard->mimeData(QClipboard::Selection);
    return nullptr;
  }

  static bool BeyondLatin1(const QString& text) {
    for (const QChar c : text)
      if (c.unicode() > 0xFF) return true;
    return false;
  }

  // The formats held, text/plain also as UTF8_STRING, and the targets of
  // the selection protocol itself.
  void AnswerTargets(const xcb_selection_request_event_t& request, const QMimeData& data) {
    std::vector<xcb_atom_t> targets;
    for (const QString& format : data.formats()) {
      targets.push_back(Atom(format.toLatin1()));
      if (format == QLatin1String("text/plain")) targets.push_back(Atom("UTF8_STRING"));
    }
    for (const char* own : {"TARGETS", "MULTIPLE", "TIMESTAMP", "SAVE_TARGETS"})
      targets.push_back(Atom(own));
    // Old clients name no property; the target serves then.
    const xcb_atom_t property =
        request.property != xcb_atom_t{XCB_ATOM_NONE} ? request.property : request.target;
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, request.requestor, property,
                        XCB_ATOM_ATOM, 32, static_cast<uint32_t>(targets.size()), targets.data());
    Notify(request, property);
  }

  void Notify(const xcb_selection_request_event_t& request, xcb_atom_t property) {
    xcb_selection_notify_event_t notify{};
    notify.response_type = XCB_SELECTION_NOTIFY;
    notify.time = request.time;
    notify.requestor = request.requestor;
    notify.selection = request.selection;
    notify.target = request.target;
    notify.property = property;
    xcb_send_event(connection_, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&notify));
    xcb_flush(connection_);
  }

  xcb_connection_t* connection_;
  std::map<QByteArray, xcb_atom_t> atoms_;
};

}  // namespace

void KeepClipboardTextUtf8() {
  static bool installed = false;
  if (installed || QGuiApplication::platformName() != QLatin1String("xcb")) return;
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (x11 == nullptr || x11->connection() == nullptr) return;
  installed = true;
  static Utf8TextOnly filter(x11->connection());
  qGuiApp->installNativeEventFilter(&filter);
}
