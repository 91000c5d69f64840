#include "platform/KeyCodes.h"
