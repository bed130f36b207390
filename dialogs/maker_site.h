// The maker's web presence, in one place: the About box's link and notice,
// and the site the update page lives on.
#pragma once

// Scheme and host only. A placeholder (a reserved example domain) until the
// maker has a site of its own.
inline constexpr char16_t kMakerSite[] = u"https://lumarith.example.org";
// The address as the About box's link shows it.
inline constexpr char16_t kMakerSiteCaption[] = u"lumarith.example.org";
// The About box's notice line.
inline constexpr char16_t kMakerNotice[] = u"Made by Lumarith";
