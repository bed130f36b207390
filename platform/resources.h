// Resources of the program's own module: found by type and numeric id,
// handed out as read-only bytes in place.
#pragma once

#include "platform/language.h"
#include "platform/types.h"

inline const LPCWSTR RT_BITMAP = MAKEINTRESOURCEW(2);
inline const LPCWSTR RT_MENU = MAKEINTRESOURCEW(4);
inline const LPCWSTR RT_DIALOG = MAKEINTRESOURCEW(5);
inline const LPCWSTR RT_STRING = MAKEINTRESOURCEW(6);
inline const LPCWSTR RT_ACCELERATOR = MAKEINTRESOURCEW(9);
inline const LPCWSTR RT_RCDATA = MAKEINTRESOURCEW(10);
inline const LPCWSTR RT_MESSAGETABLE = MAKEINTRESOURCEW(11);
inline const LPCWSTR RT_GROUP_ICON = MAKEINTRESOURCEW(14);
// The layer's own type: the RT_BITMAP of the same id drawn at twice its
// width and height, for screens of high pixel density (see static.h).
inline const LPCWSTR RT_BITMAP_DOUBLE = MAKEINTRESOURCEW(0x7F02);

// One resource of the table. `data` stays valid for the whole run. A
// resource may be there once per language, each tagged with its language.
struct ResourceEntry {
  WORD type;  // the numeric value of an RT_ constant
  WORD id;
  const void* data;
  DWORD size;
  LANGID language = LANG_NEUTRAL;
};

// The texts the program hands to the layer as they are (message boxes,
// tooltips) and the layer's own, in another language: an RT_MESSAGETABLE
// resource 1, tagged with that language, is an array of these.
struct MESSAGETEXT {
  LPCWSTR english;
  LPCWSTR text;
};
inline constexpr WORD kMessageTextsId = 1;

// Makes `table` (count entries, alive for the whole run) the module's
// resources. The program installs its embedded table at start-up; tests
// install fixture tables in its place.
void InstallResources(const ResourceEntry* table, std::size_t count);

// NULL when no resource of that type and id exists. Only numeric names
// and types are supported. Of a resource held in several languages, the
// one in the interface language (GetUserDefaultUILanguage), else the
// neutral or English one.
HRSRC FindResourceW(HMODULE module, LPCWSTR name, LPCWSTR type);
// The resource in exactly that language; NULL when it has none.
HRSRC FindResourceExW(HMODULE module, LPCWSTR type, LPCWSTR name, LANGID language);
// The resource's size in bytes; 0 for a NULL handle.
DWORD SizeofResource(HMODULE module, HRSRC resource);
// A pointer to the resource's bytes, read in place; NULL for a NULL handle.
HGLOBAL LoadResource(HMODULE module, HRSRC resource);

// `english` in the interface language: its translation in the message
// table of that language, or `english` itself when there is none. The
// result lives as long as `english` or the installed table.
LPCWSTR LoadMessageText(LPCWSTR english);
