#include "main/SettingsValues.h"
