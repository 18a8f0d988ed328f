// Compiler-specific pieces, kept in one place so that other compilers are a
// few lines away.
#pragma once

#include <cstdint>

#if defined(_MSC_VER) && !defined(__clang__)
#include <intrin.h>
#define STARTSET_NOINLINE __declspec(noinline)
#define STARTSET_RETURN_ADDRESS() reinterpret_cast<std::uintptr_t>(_ReturnAddress())
#else
#define STARTSET_NOINLINE __attribute__((noinline))
#define STARTSET_RETURN_ADDRESS() reinterpret_cast<std::uintptr_t>(__builtin_return_address(0))
#endif
