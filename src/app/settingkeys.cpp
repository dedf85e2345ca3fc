#include "app/settingkeys.h"
