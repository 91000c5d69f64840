#include "main/EditorRoutines.h"
