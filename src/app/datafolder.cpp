#include "app/datafolder.h"
