#include "main/KeyStrokes.h"
