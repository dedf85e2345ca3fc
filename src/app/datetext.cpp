#include "app/datetext.h"
