#pragma once

// The pieces every set of kernels shares. A set holds the same loops as the
// compiler vectorises them for the baseline processor, or built for AVX2 or
// AVX-512; the fastest set the processor runs is chosen at run time.

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define QUELO_X86_KERNELS 1
#include <immintrin.h>
#endif

#include <cstdint>

namespace VC {

// A set's entry point for a loop written once and always inlined, so that
// the compiler vectorises it for that set's instruction set.
template <auto Loop> struct Portable;
template <class Result, class... Args, Result (*Loop)(Args...)> struct Portable<Loop> {
    static Result run(Args... args) { return Loop(args...); }
};

#ifdef QUELO_X86_KERNELS
template <auto Loop> struct Avx2;
template <class Result, class... Args, Result (*Loop)(Args...)> struct Avx2<Loop> {
    [[gnu::target("avx2")]] static Result run(Args... args) { return Loop(args...); }
};

// GCC would vectorise for 256-bit registers unless told the wider ones pay;
// clang knows no such target feature and would drop the whole attribute.
#ifdef __clang__
#define QUELO_AVX512_LOOP_TARGET "avx512f,avx512bw,avx512vl"
#else
#define QUELO_AVX512_LOOP_TARGET "avx512f,avx512bw,avx512vl,prefer-vector-width=512"
#endif

// Twice the lanes, and registers enough to hold whole batches.
template <auto Loop> struct Avx512;
template <class Result, class... Args, Result (*Loop)(Args...)> struct Avx512<Loop> {
    [[gnu::target(QUELO_AVX512_LOOP_TARGET)]] static Result run(Args... args) {
        return Loop(args...);
    }
};

// The 32-bit lanes of an AVX-512 register.
constexpr int32_t kLanes = 16;
// GCC's intrinsics with a mask of all lanes; the unmasked forms warn of the
// undefined vector they start from.
constexpr __mmask16 kAllLanes = 0xFFFF;

// The first n lanes; all of them from 16 on.
inline __mmask16 firstLanes(int32_t n) {
    return static_cast<__mmask16>(n < kLanes ? (1u << n) - 1 : kAllLanes);
}
#endif

inline bool processorHasAvx2() {
#ifdef QUELO_X86_KERNELS
    return __builtin_cpu_supports("avx2");
#else
    return false;
#endif
}

inline bool processorHasAvx512() {
#ifdef QUELO_X86_KERNELS
    return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
           __builtin_cpu_supports("avx512vl");
#else
    return false;
#endif
}

// A family's sets, the ones this build has not null.
template <class Set> struct KernelFamily {
    const Set* portable;
    const Set* avx2;
    const Set* avx512;

    // The fastest set this processor runs.
    const Set& fastest() const {
        if (avx512 != nullptr && processorHasAvx512())
            return *avx512;
        if (avx2 != nullptr && processorHasAvx2())
            return *avx2;
        return *portable;
    }

    // Every set this processor runs, the portable one first; for comparing
    // them. Answers how many.
    int32_t available(const Set* sets[], int32_t capacity) const {
        int32_t count = 0;
        if (count < capacity)
            sets[count++] = portable;
        if (count < capacity && avx2 != nullptr && processorHasAvx2())
            sets[count++] = avx2;
        if (count < capacity && avx512 != nullptr && processorHasAvx512())
            sets[count++] = avx512;
        return count;
    }
};

} // namespace VC
