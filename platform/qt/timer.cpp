// Timers that post WM_TIMER to a window.
#include <QCoreApplication>
#include <QTimer>
#include <map>
#include <utility>

#include "platform/qt/window_internal.h"
#include "platform/window.h"

namespace {
// Owned by the application object, so none outlives the toolkit.
std::map<std::pair<HWND, std::uintptr_t>, QTimer*> timers;

void Fire(HWND window, std::uintptr_t id) {
  if (PostMessageW(window, WM_TIMER, id, 0) == FALSE) KillTimer(window, id);  // the window is gone
}
}  // namespace

std::uintptr_t SetTimer(HWND window, std::uintptr_t id, UINT elapse, TIMERPROC proc) {
  if (LookUpWindow(window) == nullptr || proc != nullptr) return 0;
  QTimer*& timer = timers[{window, id}];
  if (timer == nullptr) {
    timer = new QTimer(QCoreApplication::instance());
    QObject::connect(timer, &QTimer::timeout, [window, id] { Fire(window, id); });
  }
  timer->start(static_cast<int>(elapse));
  return id;
}

BOOL KillTimer(HWND window, std::uintptr_t id) {
  const auto found = timers.find({window, id});
  if (found == timers.end()) return FALSE;
  found->second->stop();
  found->second->deleteLater();  // it may be the one whose signal runs now
  timers.erase(found);
  return TRUE;
}
