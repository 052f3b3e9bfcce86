#pragma once
// The core's process-wide objects, made once at start-up and destroyed at exit
// in the order the text buffers need: pool first, shared empty records last.

void InitCoreGlobals();
void DestroyCoreGlobals();
