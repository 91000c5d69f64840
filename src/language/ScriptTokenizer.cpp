#include "language/ScriptTokenizer.h"
