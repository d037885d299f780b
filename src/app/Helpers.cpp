#include "app/Helpers.h"
