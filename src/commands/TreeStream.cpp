#include "commands/TreeStream.h"
