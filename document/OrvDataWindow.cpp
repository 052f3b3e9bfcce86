/*
 * Defines the window interface's virtual destructor out of line.
 */
#include "document/OrvDataWindow.h"

OrvDataWindow::~OrvDataWindow() = default;
