#include "platform/Services.h"

#ifndef TOYBELT_PROBE_URL
#define TOYBELT_PROBE_URL "http://example.com/"
#endif
#ifndef TOYBELT_AD_UNIT_ID
#define TOYBELT_AD_UNIT_ID ""
#endif

namespace toy {

Settings Settings::defaults() { return Settings{TOYBELT_PROBE_URL, TOYBELT_AD_UNIT_ID}; }

}  // namespace toy
