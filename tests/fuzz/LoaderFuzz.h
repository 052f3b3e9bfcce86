#pragma once
// The loader's fuzz entry, shared by the libFuzzer build and the plain driver.

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
