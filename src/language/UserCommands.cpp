#include "language/UserCommands.h"
