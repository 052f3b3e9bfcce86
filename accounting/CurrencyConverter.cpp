/*
 * Defines the interface's virtual destructor out of line.
 */
#include "accounting/CurrencyConverter.h"

CurrencyConverter::~CurrencyConverter() = default;
