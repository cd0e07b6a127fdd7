#include "state/MoneyInterfaces.h"
