// Menus from templates, their check marks, and accelerator tables.
#include "platform/menu.h"

#include <QAction>
#include <QKeySequence>
#include <QPointer>
#include <algorithm>
#include <memory>
#include <map>
#include <set>
#include <vector>

#include "platform/qt/menu_internal.h"
#include "platform/qt/strings.h"
#include "platform/resources.h"
#include "platform/window.h"

// A menu handle points at this tree. Each item owns its drop-down, so deleting the top level frees
// every level below it.
struct HMENU__ {
  struct Item {
    UINT id = 0;
    QString text;  // as Qt shows it
    bool separator = false;
    bool checked = false;
    bool grayed = false;
    std::unique_ptr<HMENU__> submenu;
    // A QPointer turns null once Qt deletes its action, so ShowCheck and EnableMenuItem skip views
    // that are gone. Each FillQtMenu call that shows the item adds one entry.
    std::vector<QPointer<QAction>> actions;  // where the item is shown
  };
  std::vector<Item> items;
};

struct HACCEL__ {
  std::vector<ACCEL> entries;
};

namespace {
// Live menus (sub-menus included) and tables: stale handles are refused.
std::set<const HMENU__*> liveMenus;
// Only these handles may be passed to DestroyMenu; a handle from GetSubMenu is live but owned by
// its parent item.
std::set<const HMENU__*> wholeMenus;  // those LoadMenuW made
// Accelerator tables live for the whole run, one per resource.
std::map<const ACCEL*, std::unique_ptr<HACCEL__>> loadedTables;

// Level 0 is the top of the template, so drop-downs may nest eight levels below it before
// ParseLevel fails.
constexpr int kDeepestMenu = 8;

// A handle counts only while it is registered, so a pointer freed by DestroyMenu is refused
// without being dereferenced.
bool IsMenu(HMENU menu) { return menu != nullptr && liveMenus.count(menu) != 0; }

// Unregisters the menu and all of its drop-downs before the delete, so none of their handles stay
// valid.
void Forget(HMENU__& menu) {
  liveMenus.erase(&menu);
  for (HMENU__::Item& item : menu.items)
    if (item.submenu) Forget(*item.submenu);
}

// The template's 0x08 between name and shortcut is Qt's tab.
QString DisplayText(LPCWSTR text) {
  QString shown = ToQString(text);
  shown.replace(QChar(0x08), QChar('\t'));
  return shown;
}

// Reads one level of a template from `next`: entries until one with MF_END.
bool ParseLevel(const MENUTEMPLATEITEM* entries, std::size_t count, std::size_t& next, int depth,
                HMENU__& menu) {
  if (depth > kDeepestMenu) return false;
  while (next < count) {
    const MENUTEMPLATEITEM& entry = entries[next++];
    HMENU__::Item item;
    item.id = entry.id;
    item.separator = (entry.flags & MF_SEPARATOR) != 0;
    item.checked = (entry.flags & MF_CHECKED) != 0;
    item.grayed = (entry.flags & MF_GRAYED) != 0;
    if (!item.separator) item.text = DisplayText(entry.text);
    if (entry.flags & MF_POPUP) {
      item.submenu = std::make_unique<HMENU__>();
      // The sub-level consumes entries up to and including its own MF_END, and `next` then
      // continues after it. For [File|POPUP, Open, Exit|END, Help|END], File's level reads Open
      // and Exit, then the top level reads Help and stops.
      if (!ParseLevel(entries, count, next, depth + 1, *item.submenu)) return false;
    }
    menu.items.push_back(std::move(item));
    // On a popup entry, MF_END closes the enclosing level and is checked only after that entry's
    // sub-level has been read.
    if (entry.flags & MF_END) return true;
  }
  // Running out of entries before an MF_END fails the whole load.
  return false;  // the level has no end
}

void Register(HMENU__& menu) {
  liveMenus.insert(&menu);
  for (HMENU__::Item& item : menu.items)
    if (item.submenu) Register(*item.submenu);
}

// Searches depth first through the drop-downs, and the first match wins when ids repeat. Popup and
// separator items never match by id.
HMENU__::Item* FindByCommand(HMENU__& menu, UINT id) {
  for (HMENU__::Item& item : menu.items) {
    if (item.submenu) {
      if (HMENU__::Item* found = FindByCommand(*item.submenu, id)) return found;
    } else if (!item.separator && item.id == id) {
      return &item;
    }
  }
  return nullptr;
}

HMENU__::Item* FindItem(HMENU menu, UINT item, bool byPosition) {
  if (!IsMenu(menu)) return nullptr;
  if (!byPosition) return FindByCommand(*menu, item);
  // A position indexes only this menu's own level, not its drop-downs.
  return item < menu->items.size() ? &menu->items[item] : nullptr;
}

// Qt shows a check mark only on a checked item, as the handheld did.
void ShowCheck(HMENU__::Item& item) {
  for (const QPointer<QAction>& action : item.actions) {
    if (!action) continue;
    // An unchecked item is made non-checkable, so it shows no check box at all.
    action->setCheckable(item.checked);
    action->setChecked(item.checked);
  }
}

// An item shows its name alone; the shortcut after the tab becomes the
// action's, which the menu shows in its column and a screen reader gives as
// the item's key binding. The accelerator table runs the command: the
// action's own shortcut works only while its menu has the focus.
QAction* AddItemAction(QMenu* view, const QString& text) {
  const qsizetype tab = text.indexOf(QChar('\t'));
  // "&Open\tCtrl+O" becomes the name "&Open" with the shortcut Ctrl+O. Text after the tab that
  // does not parse gives an empty sequence, and the full text, tab included, is added as is.
  const QKeySequence keys =
      tab < 0 ? QKeySequence() : QKeySequence(text.mid(tab + 1), QKeySequence::PortableText);
  if (keys.isEmpty()) return view->addAction(text);
  QAction* action = view->addAction(text.left(tab));
  action->setShortcut(keys);
  action->setShortcutContext(Qt::WidgetShortcut);
  action->setShortcutVisibleInContextMenu(true);
  return action;
}

// Gives null for a missing or empty resource or one that is not a whole number of records; `count`
// is written only on success.
template <typename Record>
const Record* ResourceArray(HINSTANCE instance, LPCWSTR name, LPCWSTR type, std::size_t* count) {
  HRSRC resource = FindResourceW(instance, name, type);
  const DWORD size = SizeofResource(instance, resource);
  const void* data = LoadResource(instance, resource);
  if (data == nullptr || size == 0 || size % sizeof(Record) != 0) return nullptr;
  *count = size / sizeof(Record);
  return static_cast<const Record*>(data);
}
}  // namespace

HMENU LoadMenuW(HINSTANCE instance, LPCWSTR name) {
  std::size_t count = 0;
  const auto* entries = ResourceArray<MENUTEMPLATEITEM>(instance, name, RT_MENU, &count);
  if (entries == nullptr) return nullptr;
  auto menu = std::make_unique<HMENU__>();
  std::size_t next = 0;
  // Entries left after the top level's MF_END make `next` differ from `count` and reject the
  // template. The unique_ptr then frees the partly built tree.
  if (!ParseLevel(entries, count, next, 0, *menu) || next != count) return nullptr;
  Register(*menu);
  wholeMenus.insert(menu.get());
  return menu.release();
}

BOOL DestroyMenu(HMENU menu) {
  // Only a whole menu is destroyed; its drop-downs go with it.
  if (wholeMenus.erase(menu) == 0) return FALSE;
  Forget(*menu);
  delete menu;
  return TRUE;
}

HMENU GetSubMenu(HMENU menu, int position) {
  HMENU__::Item* item = FindItem(menu, static_cast<UINT>(position), true);
  return item != nullptr ? item->submenu.get() : nullptr;
}

int GetMenuItemCount(HMENU menu) {
  return IsMenu(menu) ? static_cast<int>(menu->items.size()) : -1;
}

DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags) {
  HMENU__::Item* found = FindItem(menu, item, (flags & MF_BYPOSITION) != 0);
  if (found == nullptr) return 0xFFFFFFFF;
  const DWORD previous = found->checked ? MF_CHECKED : MF_UNCHECKED;
  // Flags without MF_CHECKED uncheck the item; the state it had before is returned.
  found->checked = (flags & MF_CHECKED) != 0;
  ShowCheck(*found);
  return previous;
}

DWORD EnableMenuItem(HMENU menu, UINT item, UINT flags) {
  HMENU__::Item* found = FindItem(menu, item, (flags & MF_BYPOSITION) != 0);
  if (found == nullptr) return 0xFFFFFFFF;
  const DWORD previous = found->grayed ? MF_GRAYED : MF_ENABLED;
  found->grayed = (flags & MF_GRAYED) != 0;
  for (const QPointer<QAction>& action : found->actions)
    if (action) action->setEnabled(!found->grayed);
  return previous;
}

BOOL GetMenuItemInfoW(HMENU menu, UINT item, BOOL byPosition, MENUITEMINFOW* info) {
  const HMENU__::Item* found = FindItem(menu, item, byPosition != FALSE);
  if (found == nullptr || info == nullptr) return FALSE;
  if (info->fMask & MIIM_STATE)
    info->fState = (found->checked ? MFS_CHECKED : 0) | (found->grayed ? MFS_GRAYED : 0);
  if (info->fMask & MIIM_ID) info->wID = found->id;
  if (info->fMask & MIIM_SUBMENU) info->hSubMenu = found->submenu.get();
  return TRUE;
}

QString MenuItemText(HMENU menu, int position) {
  const HMENU__::Item* item = FindItem(menu, static_cast<UINT>(position), true);
  return item != nullptr ? item->text : QString();
}

// Each call adds new actions to `view` and records them on the items, and drop-downs recurse with
// the same target window.
void FillQtMenu(QMenu* view, HMENU menu, HWND target) {
  if (!IsMenu(menu)) return;
  for (HMENU__::Item& item : menu->items) {
    if (item.separator) {
      view->addSeparator();
    } else if (item.submenu) {
      FillQtMenu(view->addMenu(item.text), item.submenu.get(), target);
    } else {
      QAction* action = AddItemAction(view, item.text);
      action->setEnabled(!item.grayed);
      item.actions.emplace_back(action);
      ShowCheck(item);
      const UINT id = item.id;
      // The lambda re-checks IsMenu, so choosing an action after DestroyMenu still posts the
      // command without touching the freed tree.
      QObject::connect(action, &QAction::triggered, action, [menu, id, target] {
        // The check mark is the program's to change: undo Qt's own toggle.
        if (IsMenu(menu))
          if (HMENU__::Item* chosen = FindByCommand(*menu, id)) ShowCheck(*chosen);
        // Posted with notification code 0, which tells a menu choice apart from an accelerator's
        // code 1 in TranslateAcceleratorW.
        PostMessageW(target, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), 0), 0);
      });
    }
  }
}

HACCEL LoadAcceleratorsW(HINSTANCE instance, LPCWSTR name) {
  std::size_t count = 0;
  const auto* entries = ResourceArray<ACCEL>(instance, name, RT_ACCELERATOR, &count);
  if (entries == nullptr) return nullptr;
  // Keyed by the resource data, so loading the same resource again returns the same handle, and
  // tables are never freed.
  std::unique_ptr<HACCEL__>& table = loadedTables[entries];
  if (!table) table.reset(new HACCEL__{std::vector<ACCEL>(entries, entries + count)});
  return table.get();
}

int TranslateAcceleratorW(HWND window, HACCEL table, MSG* message) {
  const bool known = std::any_of(loadedTables.begin(), loadedTables.end(),
                                 [table](const auto& entry) { return entry.second.get() == table; });
  if (message == nullptr || !known) return 0;
  if (message->message != WM_KEYDOWN && message->message != WM_SYSKEYDOWN) return 0;
  // Modifiers must match exactly: an entry for Ctrl+S does not fire on Ctrl+Shift+S.
  const BYTE held = ((message->lParam & KF_SHIFT_HELD) ? FSHIFT : 0) |
                    ((message->lParam & KF_CONTROL_HELD) ? FCONTROL : 0) |
                    ((message->lParam & KF_ALT_HELD) ? FALT : 0);
  for (const ACCEL& entry : table->entries) {
    // Only virtual-key entries are matched; an entry without FVIRTKEY never fires.
    if (!(entry.fVirt & FVIRTKEY) || entry.key != message->wParam) continue;
    if ((entry.fVirt & (FSHIFT | FCONTROL | FALT)) != held) continue;
    // The first matching entry wins, and the command is sent at once rather than queued.
    SendMessageW(window, WM_COMMAND, MAKEWPARAM(entry.cmd, 1), 0);
    return 1;
  }
  return 0;
}
