#include "core/CoreGlobals.h"

#include "core/CStringRef.h"

void InitCoreGlobals() { InitStringGlobals(); }

void DestroyCoreGlobals() { DestroyStringGlobals(); }
