#include "commands/NodeTree.h"
