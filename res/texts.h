// Every text the reader shows, in English and in Hebrew, side by side: the
// menus, the menu bar's buttons, the dialogs, the message boxes, the
// tooltips, the layer's own words and --help. The resource tables
// (res/ui_resources.cpp, res/dialog_resources.cpp) are made from these
// pairs, once per language. The English texts are the program's own and
// stay exactly as they are; the window's title "Kestro (Vowels)" is a name
// and is never translated.
//
// The Hebrew: the words a Hebrew desktop uses (קובץ, עבור אל, סימנייה,
// חיפוש, גופן, אודות), plain spelling without points, nouns of action in
// menus ("העתקה", not "העתק"). An Article is a "פרק" everywhere, and so
// is a Section. "&" marks the mnemonic, a Hebrew letter, unique in its menu;
// "\b" separates the shortcut, which stays as the keyboard shows it.
#pragma once

struct TextPair {
  const char16_t* english;
  const char16_t* hebrew;
};

// The menus (menu 102) and the handheld menu bar's buttons (strings 302,
// 303).
inline constexpr TextPair kFileMenuText{u"&File", u"&קובץ"};
inline constexpr TextPair kAboutItemText{u"&About", u"&אודות"};
inline constexpr TextPair kUpdatesItemText{u"Check For &Updates", u"ב&דיקת עדכונים"};
inline constexpr TextPair kChooseArticleItemText{u"&Choose Article\bCtrl+D",
                                                 u"&בחירת פרק\bCtrl+D"};
inline constexpr TextPair kFontItemText{u"F&ont\bCtrl+F", u"&גופן\bCtrl+F"};
inline constexpr TextPair kReverseItemText{u"Re&verse", u"&היפוך"};
inline constexpr TextPair kHidePointsItemText{u"Hide Vowel &Points\bCtrl+H",
                                              u"הסתרת ה&ניקוד\bCtrl+H"};
inline constexpr TextPair kNightItemText{u"&Night Colours\bCtrl+I", u"צבעי &לילה\bCtrl+I"};
inline constexpr TextPair kCopyItemText{u"&Copy\bCtrl+C", u"ה&עתקה\bCtrl+C"};
inline constexpr TextPair kAppendItemText{u"&Append to ClipBoard\bCtrl+E",
                                          u"הו&ספה ללוח\bCtrl+E"};
inline constexpr TextPair kCopyPlainItemText{u"Copy &Without Points\bCtrl+Shift+C",
                                             u"העתקה ללא ני&קוד\bCtrl+Shift+C"};
inline constexpr TextPair kExitItemText{u"E&xit\bCtrl+Q", u"&יציאה\bCtrl+Q"};
inline constexpr TextPair kGoMenuText{u"&Go", u"&עבור אל"};
inline constexpr TextPair kIndexItemText{u"&Index\bCtrl+D", u"&תוכן העניינים\bCtrl+D"};
inline constexpr TextPair kBookmarkItemText{u"&Bookmark", u"&סימנייה"};
inline constexpr TextPair kPreviousItemText{u"&Previous Article", u"הפרק ה&קודם"};
inline constexpr TextPair kNextItemText{u"&Next Article", u"הפרק ה&בא"};
inline constexpr TextPair kSearchItemText{u"&Search\bAlt+F3", u"&חיפוש\bAlt+F3"};
inline constexpr TextPair kSearchAgainItemText{u"Search A&gain\bF3", u"&המשך חיפוש\bF3"};
inline constexpr TextPair kFileButtonText{u"File", u"קובץ"};
inline constexpr TextPair kGoButtonText{u"Go", u"עבור אל"};

// The dialogs: titles and the texts of their controls.
inline constexpr TextPair kReaderNameText{u"Kestro (Vowels)", u"קסטרו (ניקוד)"};
inline constexpr TextPair kChooseSectionText{u"Choose Section", u"בחירת פרק"};
inline constexpr TextPair kSearchLabelText{u"Search", u"חיפוש"};
inline constexpr TextPair kChooseFontText{u"Choose Font", u"בחירת גופן"};
inline constexpr TextPair kVersionLabelText{u"Version ", u"גרסה "};  // before the version number
inline constexpr TextPair kMakerNoticeText{u"Made by Lumarith", u"מאת Lumarith"};

// Handed to the layer as they are and shown through the message table:
// the tool buttons' tooltips, the message boxes and their captions.
inline constexpr TextPair kPreviousTipText{u"Previous Article", u"הפרק הקודם"};
inline constexpr TextPair kChooseArticleTipText{u"Choose Article", u"בחירת פרק"};
inline constexpr TextPair kNextTipText{u"Next Article", u"הפרק הבא"};
inline constexpr TextPair kSearchAgainTipText{u"Search Again", u"המשך חיפוש"};
inline constexpr TextPair kNotFoundText{u"Not Found!", u"לא נמצא!"};
inline constexpr TextPair kRemoveBookmarkText{u"Remove Bookmark?\n\nCancel - Don't ask again",
                                              u"להסיר את הסימנייה?\n\nביטול – לא לשאול שוב"};
inline constexpr TextPair kBookmarkCaptionText{u"Bookmark", u"סימנייה"};
inline constexpr TextPair kNoMemoryText{u"There is not enough memory, aborting",
                                        u"אין די זיכרון, התוכנית נסגרת"};
inline constexpr TextPair kErrorCaptionText{u"Error", u"שגיאה"};
inline constexpr TextPair kNoResourceText{u"Resource not found", u"המשאב לא נמצא"};
inline constexpr TextPair kUncompressErrorText{u"UnCompress() buffer error!",
                                           u"הנתונים הדחוסים פגומים (UnCompress() buffer error!)"};
inline constexpr TextPair kCopyOverrunText{u"(obuf > (start + size))",
                                           u"שגיאה פנימית בהעתקה (obuf > (start + size))"};
// Before the page's address, which follows on the box's last line.
inline constexpr TextPair kNoBrowserText{
    u"No web browser could be opened.\n\nTo visit the page, copy its address into a browser:\n",
    u"לא ניתן היה לפתוח דפדפן.\n\nכדי לבקר בדף, העתיקו את כתובתו לדפדפן:\n"};
// The accessible name of the search keyboard's space bar.
inline constexpr TextPair kSpaceKeyText{u"space", u"רווח"};
// What a screen reader calls Choose Font's lists and its sample.
inline constexpr TextPair kFontListText{u"Font", u"גופן"};
inline constexpr TextPair kSizeListText{u"Size", u"גודל"};
inline constexpr TextPair kSampleText{u"Sample", u"דוגמה"};

// The layer's own lines on stderr ("%1", "%2", ... are filled in: a file's
// path, a number, a display's name, the reader's name).
inline constexpr TextPair kNoWaylandText{
    u"no Wayland display to show the reader on (WAYLAND_DISPLAY is not set)",
    u"אין תצוגת Wayland שאפשר להציג בה את הקורא (WAYLAND_DISPLAY אינו מוגדר)"};
inline constexpr TextPair kNoDisplayText{
    u"no display to show the reader on (neither DISPLAY nor WAYLAND_DISPLAY is set)",
    u"אין תצוגה שאפשר להציג בה את הקורא (לא DISPLAY ולא WAYLAND_DISPLAY מוגדרים)"};
inline constexpr TextPair kNoXServerText{u"cannot reach the X server of display %1",
                                         u"אין גישה לשרת ה־X של התצוגה %1"};
inline constexpr TextPair kNotAnsweringText{
    u"%1 is already running and does not answer; not starting another.",
    u"%1 כבר פועל ואינו עונה; קורא נוסף לא יופעל."};
inline constexpr TextPair kSettingsDamagedText{
    u"%1 cannot be read as a settings file; using the defaults. It is kept as "
    u"%1.damaged-<time> before it is next saved.",
    u"אי אפשר לקרוא את %1 כקובץ הגדרות; ההגדרות הן ברירות המחדל. הקובץ יישמר בשם "
    u"%1.damaged-<time> לפני השמירה הבאה."};
inline constexpr TextPair kSettingsLinesText{
    u"%1: %2 line(s) not understood (the first: line %3); they are left as they are.",
    u"%1: %2 שורות לא הובנו (הראשונה: שורה %3); הן נשארות כפי שהן."};
inline constexpr TextPair kSettingsUnsavedText{u"The settings could not be saved to %1: %2.",
                                              u"לא ניתן לשמור את ההגדרות בקובץ %1: %2."};
inline constexpr TextPair kSettingsLockedText{u"%1 is held by another program",
                                              u"%1 תפוס בידי תוכנית אחרת"};
inline constexpr TextPair kSettingsMovedText{
    u"%1 is not a regular file; it was moved to %2, and the settings start from the defaults.",
    u"%1 אינו קובץ רגיל; הוא הועבר אל %2, וההגדרות מתחילות מברירות המחדל."};
inline constexpr TextPair kSettingsStuckText{
    u"%1 is not a regular file and cannot be moved aside (%2); the settings are the defaults "
    u"and cannot be saved.",
    u"%1 אינו קובץ רגיל ואי אפשר להעבירו למקום אחר (%2); ההגדרות הן ברירות המחדל ולא יישמרו."};
inline constexpr TextPair kSettingsKeptText{u"%1 was kept as %2.", u"%1 נשמר בשם %2."};
// Why a save failed (the "%2" of kSettingsUnsavedText, after the system's
// own words for the error).
inline constexpr TextPair kSaveFolderText{u"the folder", u"התיקייה"};
inline constexpr TextPair kSaveLockFileText{u"the lock file", u"קובץ הנעילה"};
inline constexpr TextPair kSaveNoFreeNameText{u"no free name to keep the old file under",
                                              u"אין שם פנוי לשמירת הקובץ הישן"};
inline constexpr TextPair kSaveTooLargeText{u"the file would be too large",
                                            u"הקובץ היה גדול מדי"};
inline constexpr TextPair kSaveMoveAsideText{u"keeping the old file aside",
                                             u"העברת הקובץ הישן הצידה"};
inline constexpr TextPair kSaveCreateText{u"creating the new file", u"יצירת הקובץ החדש"};
inline constexpr TextPair kSaveWriteText{u"writing", u"כתיבה"};
inline constexpr TextPair kSaveSyncFileText{u"syncing the new file", u"סנכרון הקובץ החדש"};
inline constexpr TextPair kSaveCloseText{u"closing the new file", u"סגירת הקובץ החדש"};
inline constexpr TextPair kSaveRenameText{u"renaming the new file", u"שינוי שם הקובץ החדש"};
inline constexpr TextPair kSaveSyncFolderText{u"syncing the folder", u"סנכרון התיקייה"};

// --help (RCDATA 400, UTF-8).
struct HelpPair {
  const char* english;
  const char* hebrew;
};
inline constexpr HelpPair kHelpText{
    R"(Usage: kestro [--version | --help]

Kestro (Vowels) is a reader for one book of pointed Hebrew text: twelve
Articles of numbered paragraphs and an index, carried inside the program.
Only one reader runs; starting it again opens Choose Section in the
running reader.

Keys:
  Page Down, Page Up     turn the page (a click in the lower or upper half
                         of the page does too)
  Down, Up               move one line
  Home, End              go to the Article's start or end
  Right, Left            the next or the previous Article (round from the
                         twelfth to the first)
  Ctrl+D                 Choose Section: the bookmarks and the twelve
                         Articles
  Alt+G, B               bookmark the current Article, or remove the mark
  Alt+F3                 Search: a word, blind to vowel points, with "?"
                         and "*", typed or clicked on the Hebrew keyboard
  F3 or Enter            Search Again: the next place holding the word
  Ctrl+C                 copy the whole Article (RTF and plain text)
  Ctrl+E                 append the Article to what the clipboard holds
  Ctrl+Shift+C           copy the Article without vowel points
  Ctrl+H                 hide or show the vowel points
  Ctrl+I                 night colours on or off
  Ctrl+plus, Ctrl+minus  larger or smaller text (also Ctrl+wheel);
                         Ctrl+0 back to 16 pixels
  Ctrl+F                 Choose Font: face, size and encoding
  F1                     About
  Ctrl+Q                 quit; the reader reopens at the same place

Settings are kept in $XDG_CONFIG_HOME/Lumarith/registry.reg
(~/.config/Lumarith/registry.reg when XDG_CONFIG_HOME is not set), a text
file you may edit, also while the reader runs.

Options:
  --version              print the version and exit
  --help                 print this help and exit
)",
    R"(שימוש: kestro [--version | --help]

קסטרו (ניקוד) הוא קורא לספר אחד בעברית מנוקדת: שנים־עשר פרקים של
סעיפים ממוספרים ותוכן עניינים, כולם בתוך התוכנית. רק קורא אחד פועל;
הפעלה נוספת פותחת את "בחירת פרק" בקורא שכבר פועל.

מקשים:
  Page Down, Page Up     דפדוף (גם לחיצה בחציו התחתון או העליון של העמוד)
  Down, Up               שורה אחת למטה או למעלה
  Home, End              לתחילת הפרק או לסופו
  Right, Left            הפרק הבא או הקודם (מהשנים־עשר חוזרים לראשון)
  Ctrl+D                 בחירת פרק: הסימניות ושנים־עשר הפרקים
  עבור אל ← סימנייה      סימון הפרק הנוכחי בסימנייה, או הסרת הסימון
  Alt+F3                 חיפוש: מילה, בלי תלות בניקוד, עם "?" ו־"*",
                         בהקלדה או בלחיצה על המקלדת העברית
  F3 או Enter            המשך חיפוש: המקום הבא שבו המילה מופיעה
  Ctrl+C                 העתקת הפרק כולו (RTF וטקסט פשוט)
  Ctrl+E                 הוספת הפרק למה שכבר בלוח
  Ctrl+Shift+C           העתקת הפרק ללא ניקוד
  Ctrl+H                 הסתרת הניקוד או הצגתו
  Ctrl+I                 צבעי לילה, הפעלה או כיבוי
  Ctrl+plus, Ctrl+minus  הגדלת הטקסט או הקטנתו (גם Ctrl+גלגלת);
                         Ctrl+0 חזרה ל־16 פיקסלים
  Ctrl+F                 בחירת גופן: סוג, גודל וקידוד
  F1                     אודות
  Ctrl+Q                 יציאה; הקורא ייפתח שוב באותו מקום

ההגדרות נשמרות ב־$XDG_CONFIG_HOME/Lumarith/registry.reg
(‏~/.config/Lumarith/registry.reg כש־XDG_CONFIG_HOME אינו מוגדר), קובץ
טקסט שאפשר לערוך, גם בזמן שהקורא פועל.

אפשרויות:
  --version              הצגת הגרסה ויציאה
  --help                 הצגת העזרה הזאת ויציאה
)"};
