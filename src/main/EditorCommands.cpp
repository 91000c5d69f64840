#include "main/EditorCommands.h"
