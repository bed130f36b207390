// The maker's web presence, in one place: the About box's link and the site
// the update page lives on. (The About box's notice is among the texts, in
// res/texts.h.)
#pragma once

// Scheme and host only. A placeholder (a reserved example domain) until the
// maker has a site of its own.
inline constexpr char16_t kMakerSite[] = u"https://lumarith.example.org";
// The address as the About box's link shows it.
inline constexpr char16_t kMakerSiteCaption[] = u"lumarith.example.org";
