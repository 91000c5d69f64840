#include "dialogs/SearchEngine.h"
