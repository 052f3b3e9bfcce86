/*
 * Stores both indices; derived cursors override Set to track moves.
 */
#include "core/Posizione.h"

void Posizione::Set(int newRow, int newColumn) {
    row = newRow;
    column = newColumn;
}
