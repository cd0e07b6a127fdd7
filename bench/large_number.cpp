// Cost of LargeNumber's arithmetic and text forms per call, beside plain
// double arithmetic over the same values. Every benchmark walks the same
// 1024 pre-generated operand pairs; "allocs" counts heap allocations per call.
#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>
#include <cstdlib>
#include <new>
#include <random>
#include <string>

#include "numbers/LargeNumber.h"
#include "numbers/Utils.h"

namespace {

// A plain counter, not an atomic one: the benchmarks below run on one thread. It counts
// allocations from the whole process, so only differences between two readings mean anything.
std::size_t g_allocations = 0;

}  // namespace

// Counting replacements of the global allocation functions. GCC cannot see
// that these new and delete are a matched malloc/free pair once inlined.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    ++g_allocations;
    // malloc(0) may return null, which would look like running out of memory here, while operator
    // new must return a valid pointer even for size zero. One byte is asked for instead.
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    // Forwards to the single-object form, so an array allocation is counted exactly once.
    return ::operator new(size);
}
void operator delete(void* p) noexcept {
    // The memory came from malloc, so it has to go back through free, which accepts null just as
    // delete must.
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
// Compilers may call the sized forms instead of the plain ones, so these are replaced too. free
// finds the size itself.
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using rf::LargeNumber;

// Must stay a power of two, because Run wraps its index with the mask kCount - 1.
constexpr std::size_t kCount = 1024;

// Entries with the same index belong together: a[i] is the left operand, and the other LargeNumber
// arrays offer different right operands for it. The doubles are converted from the same values, so
// both kinds of arithmetic see the same work.
struct Operands {
    std::array<LargeNumber, kCount> a;
    std::array<LargeNumber, kCount> similar;  // magnitude within one of a's
    std::array<LargeNumber, kCount> far;      // 5 to 20 magnitudes away
    std::array<LargeNumber, kCount> price;    // similar, always positive
    std::array<double, kCount> da;
    std::array<double, kCount> dsimilar;
};

const Operands& Data() {
    // Built on the first call and shared by reference from then on.
    static const Operands d = [] {
        Operands o;
        // The fixed seed gives a build the same operands on each run, so its timings can be
        // compared.
        std::mt19937 rng(12345);
        std::uniform_real_distribution<double> coefficient(1.0, 1000.0);
        std::uniform_int_distribution<int> magnitude(0, 20);
        std::uniform_int_distribution<int> near(-1, 1);
        std::uniform_int_distribution<int> away(5, 20);
        std::bernoulli_distribution negative(0.1);
        std::bernoulli_distribution below(0.5);
        for (std::size_t i = 0; i < kCount; ++i) {
            const int m = magnitude(rng);
            o.a[i] = LargeNumber(coefficient(rng), m);
            o.similar[i] = LargeNumber((negative(rng) ? -1 : 1) * coefficient(rng), m + near(rng));
            // With m = 3 and a distance of 7, the magnitude becomes 10 or -4, each about half the
            // time.
            o.far[i] = LargeNumber(coefficient(rng), m + (below(rng) ? -away(rng) : away(rng)));
            o.price[i] = o.similar[i];
            // Abs changes the number in place, so it is applied to the copy and similar keeps its
            // sign.
            o.price[i].Abs();
            o.da[i] = o.a[i].Standard();
            o.dsimilar[i] = o.similar[i].Standard();
        }
        return o;
    }();
    return d;
}

// Runs op(i) once per iteration over the operand table and reports the
// heap allocations it made per call.
template <typename Op>
void Run(benchmark::State& state, Op op) {
    // Makes sure the table exists before the counter is read and the clock starts, even for an op
    // that reaches it only inside the loop.
    Data();
    std::size_t i = 0;
    const std::size_t before = g_allocations;
    for (auto _ : state) {
        auto r = op(i);
        benchmark::DoNotOptimize(r);
        // Wraps without a division: after 1023 comes 1024 & 1023 = 0.
        i = (i + 1) & (kCount - 1);
    }
    // kAvgIterations divides the difference by the number of iterations, so 2000 allocations in
    // 1000 calls show as 2. The right side is evaluated before the counter's map entry is created,
    // so that entry is not counted.
    state.counters["allocs"] =
        benchmark::Counter(static_cast<double>(g_allocations - before), benchmark::Counter::kAvgIterations);
}

void BM_DoubleAdd(benchmark::State& s) {
    const auto& d = Data();
    Run(s, [&](std::size_t i) { return d.da[i] + d.dsimilar[i]; });
}
void BM_DoubleMul(benchmark::State& s) {
    const auto& d = Data();
    Run(s, [&](std::size_t i) { return d.da[i] * d.dsimilar[i]; });
}
void BM_DoubleLess(benchmark::State& s) {
    const auto& d = Data();
    Run(s, [&](std::size_t i) { return d.da[i] < d.dsimilar[i]; });
}

void BM_AddSimilar(benchmark::State& s) {
    const auto& d = Data();
    Run(s, [&](std::size_t i) { return d.a[i] + d.similar[i]; });
}
void BM_AddFarApart(benchmark::State& s) {
    const auto& d = Data();
    Run(s, [&](std::size_t i) { return d.a[i] + d.far[i]; });
}
void BM_AddNonAlloc(benchmark::State& s) {
    const auto& d = Data();
    // Lives outside the lambda and is passed back in, so each call is handed the result of the one
    // before. In BM_AddSimilar the calls are independent.
    LargeNumber acc;
    Run(s, [&](std::size_t i) {
        acc = LargeNumber::AddNonAlloc(acc, d.similar[i], d.a[i]);
        return acc.magnitude;
    });
}
void BM_SubSimilar(benchmark::State& s) {
    const auto& d = Data();
    Run(s, [&](std::size_t i) { return d.a[i] - d.similar[i]; });
}
void BM_SubFarApart(benchmark::State& s) {
    const auto& d = Data();
    Run(s, [&](std::size_t i) { return d.a[i] - d.far[i]; });
}
void BM_Mul(benchmark::State& s) {
    const auto& d = Data();
    Run(s, [&](std::size_t i) { return d.a[i] * d.similar[i]; });
}
void BM_Div(benchmark::State& s) {
    const auto& d = Data();
    Run(s, [&](std::size_t i) { return d.a[i] / d.similar[i]; });
}
// Money against a price: both positive, as nearly every compare in the game.
void BM_Compare(benchmark::State& s) {
    const auto& d = Data();
    Run(s, [&](std::size_t i) { return d.a[i] < d.price[i]; });
}
// One operand in ten negative.
void BM_CompareMixedSigns(benchmark::State& s) {
    const auto& d = Data();
    Run(s, [&](std::size_t i) { return d.a[i] < d.similar[i]; });
}
void BM_LNToString(benchmark::State& s) {
    const auto& d = Data();
    // Comes from the Arg values at the registration, -1 and 2, each of which gets its own run.
    const int precision = static_cast<int>(s.range(0));
    Run(s, [&](std::size_t i) { return rf::Utils::LNToString(d.a[i], precision); });
}
void BM_ToString(benchmark::State& s) {
    const auto& d = Data();
    Run(s, [&](std::size_t i) { return d.a[i].ToString(); });
}
void BM_ToStringBuffer(benchmark::State& s) {
    const auto& d = Data();
    // Only the length leaves the lambda, so no string copied from the buffer adds to the
    // allocations.
    Run(s, [&](std::size_t i) { return d.a[i].ToStringBuffer().size(); });
}

BENCHMARK(BM_DoubleAdd);
BENCHMARK(BM_DoubleMul);
BENCHMARK(BM_DoubleLess);
BENCHMARK(BM_AddSimilar);
BENCHMARK(BM_AddFarApart);
BENCHMARK(BM_AddNonAlloc);
BENCHMARK(BM_SubSimilar);
BENCHMARK(BM_SubFarApart);
BENCHMARK(BM_Mul);
BENCHMARK(BM_Div);
BENCHMARK(BM_Compare);
BENCHMARK(BM_CompareMixedSigns);
BENCHMARK(BM_LNToString)->Arg(-1)->Arg(2);
BENCHMARK(BM_ToString);
BENCHMARK(BM_ToStringBuffer);

}  // namespace

BENCHMARK_MAIN();
