#include "language/KeywordTable.h"
