#include "core/globals.h"

namespace quindle {

TestSettingsRecord TestSettings;
bool CancelTest = false;

}  // namespace quindle
