// The registry: keys under HKEY_CURRENT_USER holding typed values (numbers,
// strings, byte blocks). The keys live in one settings file, shared with the
// person who may edit it and with other programs (another reader too).
// Reads come from the run's own copy: the file as first read in the run,
// with the run's own saved changes.
//
// A save writes only what the run changed: a value set to what the run's
// copy already holds is not written, so the file keeps whatever it holds
// for it (another program's change survives). A save takes the lock, reads
// the file again as it stands, edits only the changed values' lines (or new
// keys) and puts the result in place atomically, checked through to the
// disk; when it fails, the file stays exactly as it was and one line on
// stderr says why. Outside a transaction every change is saved at once.
//
// Key and value names compare without regard to case; a key's path is split
// at backslashes, and a key exists as soon as one of its sub-keys does. Data
// are kept exactly as written: the type and every byte (a REG_SZ's size is
// the caller's, terminator included).
#pragma once

#include "platform/types.h"

using REGSAM = DWORD;
using PHKEY = HKEY*;
using LPDWORD = DWORD*;
using LPBYTE = BYTE*;
struct SECURITY_ATTRIBUTES;  // not used: always NULL
using LPSECURITY_ATTRIBUTES = SECURITY_ATTRIBUTES*;

inline const HKEY HKEY_CURRENT_USER =
    reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000001));

// Access rights: a key opened without KEY_SET_VALUE refuses writes.
inline constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
inline constexpr REGSAM KEY_SET_VALUE = 0x0002;
inline constexpr REGSAM KEY_READ = 0x20019;
inline constexpr REGSAM KEY_ALL_ACCESS = 0xF003F;

inline constexpr DWORD REG_OPTION_NON_VOLATILE = 0;
inline constexpr DWORD REG_CREATED_NEW_KEY = 1;
inline constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

// Value types; any other number is kept too, as it was written.
inline constexpr DWORD REG_SZ = 1;
inline constexpr DWORD REG_BINARY = 3;
inline constexpr DWORD REG_DWORD = 4;

// Results of the calls.
inline constexpr LONG ERROR_SUCCESS = 0;
inline constexpr LONG ERROR_FILE_NOT_FOUND = 2;  // no such key or value
inline constexpr LONG ERROR_ACCESS_DENIED = 5;   // writing through a read-only key
inline constexpr LONG ERROR_INVALID_HANDLE = 6;  // not an open key
inline constexpr LONG ERROR_INVALID_PARAMETER = 87;
inline constexpr LONG ERROR_MORE_DATA = 234;   // the buffer is too small
inline constexpr LONG ERROR_CANTWRITE = 1013;  // the settings file could not be saved

// Opens the existing key `subKey` (NULL or empty: `key` itself) below `key`.
// On success *result is a new handle (close it with RegCloseKey), else NULL.
LONG RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD options, REGSAM access, PHKEY result);

// Opens `subKey` below `key`, creating it (and saving the file) when it is
// missing; *disposition (optional) says which happened.
LONG RegCreateKeyExW(HKEY key, LPCWSTR subKey, DWORD reserved, LPWSTR keyClass, DWORD options,
                     REGSAM access, LPSECURITY_ATTRIBUTES security, PHKEY result,
                     LPDWORD disposition);

// Reads the value `name` (NULL or empty: the key's default value). `type`
// receives its type; with `data`, up to *dataSize bytes are copied; *dataSize
// receives the value's size in bytes. A buffer smaller than the value gives
// ERROR_MORE_DATA and copies nothing.
LONG RegQueryValueExW(HKEY key, LPCWSTR name, LPDWORD reserved, LPDWORD type, LPBYTE data,
                      LPDWORD dataSize);

// Stores `size` bytes of `data` as the value `name` of type `type` and saves
// the file (in a transaction: at its commit). When the file cannot be saved
// (or stays locked by another program for 2 seconds), nothing changes and
// the result is ERROR_CANTWRITE. Names holding line breaks are refused.
LONG RegSetValueExW(HKEY key, LPCWSTR name, DWORD reserved, DWORD type, const BYTE* data,
                    DWORD size);

// Closes a handle from RegOpenKeyExW or RegCreateKeyExW.
LONG RegCloseKey(HKEY key);

// A transaction of the layer's own: the values set and keys created between
// RegBeginTransaction and RegCommitTransaction are saved together, in one
// locked read, edit and rename, so the file holds all of them or none.
// Until the commit, reads give the values as before the transaction.
// Transactions do not nest. The commit returns ERROR_SUCCESS, or
// ERROR_CANTWRITE with nothing saved; with nothing changed it touches
// nothing.
void RegBeginTransaction();
LONG RegCommitTransaction();
