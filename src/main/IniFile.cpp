#include "main/IniFile.h"
