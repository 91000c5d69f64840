// Runs each editor command on the editor (KeyDispatcher::execute).
#include "main/KeyDispatcher.h"
