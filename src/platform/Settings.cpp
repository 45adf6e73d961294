// The settings fixed at build time.
#include "platform/Services.h"

// The two settings come from CMake cache variables, passed as compile
// definitions and read here only; nothing at run time (no file, no
// environment) can change them:
//   TOYBELT_PROBE_URL   the page the connectivity probe requests; it must be
//                       an http or https address ("http://example.com/").
//   TOYBELT_AD_UNIT_ID  the advertising unit identifier handed to the banner
//                       service; the desktop shows no banner, so the default
//                       is a placeholder.
// e.g. cmake -DTOYBELT_PROBE_URL=https://example.org/ -DTOYBELT_AD_UNIT_ID=unit-1
#ifndef TOYBELT_PROBE_URL
#define TOYBELT_PROBE_URL "http://example.com/"
#endif
#ifndef TOYBELT_AD_UNIT_ID
#define TOYBELT_AD_UNIT_ID "toybelt-desktop-banner"
#endif

namespace toy {

Settings Settings::defaults() { return Settings{TOYBELT_PROBE_URL, TOYBELT_AD_UNIT_ID}; }

}  // namespace toy
