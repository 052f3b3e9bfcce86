#include "accounting/TipoContiCassa.h"
