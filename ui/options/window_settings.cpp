#include "ui/options/window_settings.h"

namespace quindle {

TestSettingsRecord TestSettings;

}  // namespace quindle
