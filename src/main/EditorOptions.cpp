#include "main/EditorOptions.h"
