#pragma once

// The entry point every fuzz target defines, in the form libFuzzer calls. The same targets are
// linked either with libFuzzer (clang) or with Driver.cpp, our own mutation loop.

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
// Optional set-up, called once before the first input.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
