#include "main/SystemColors.h"
