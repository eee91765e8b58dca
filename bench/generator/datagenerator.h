#pragma once

#include <QString>
#include <QtGlobal>
#include <array>
#include <random>

// Writes a realistic, reproducible data folder of any size for benchmarks: clients, project trees
// up to four levels deep, ten years of priced timesheets, debits/credits and vehicle trips.
namespace datagen {

struct Sizes {
    qint64 clients = 2000;
    qint64 projects = 20000;
    qint64 timesheets = 1000000;
    qint64 accounts = 100000;
    qint64 vehicles = 50000;

    // Every count multiplied by the factor, each at least 1 (clients and projects) or 0.
    Sizes scaled(double factor) const;
    // "c2000-p20000-t1000000-a100000-v50000": names a cached folder.
    QString tag() const;
};

struct Options {
    Sizes sizes;
    quint64 seed = 20240601;
    QString folder;
    // Existing table files in the folder are removed first; otherwise they make the run fail.
    bool replace = false;
};

struct Summary {
    Sizes written;
    double seconds = 0;
    // Size in bytes of each table file, in the fixed table order.
    std::array<qint64, 5> fileBytes{};
};

// Creates the folder when missing and writes the five tables into it, each created as the program
// creates it and filled in one transaction. Throws HoralynError.
Summary GenerateData(const Options& options);

// A folder under the system's temporary folder holding generated data of these sizes and seed,
// generated on first use; a folder left half-written by an interrupted run is generated again.
QString CachedDataFolder(const Sizes& sizes, quint64 seed = Options{}.seed);

// The sizes benchmarks use: the defaults scaled by HORALYN_BENCH_SCALE when that is set.
Sizes BenchSizes();

// The folder a benchmark runs on, with a delimiter at its end: the one the environment variable
// names when it is set (a copy, since opening a folder makes its indexes), else the cached
// generated folder of the bench sizes and this seed.
QString BenchDataFolder(const char* environmentVariable, quint64 seed);

// The generator's random numbers: the standard Mersenne Twister, whose output the language fixes,
// with distributions of our own, so a seed gives the same data on every platform and library
// version (std:: distributions do not promise that).
class Random {
public:
    explicit Random(quint64 seed);
    quint64 next();
    // Uniform in [0, bound); bound > 0.
    quint64 below(quint64 bound);
    // Uniform in [low, high].
    qint64 between(qint64 low, qint64 high);
    // Uniform in [0, 1).
    double unit();
    bool chance(double probability) { return unit() < probability; }
    template <typename T, size_t N> const T& pick(const std::array<T, N>& items) { return items[below(N)]; }

private:
    std::mt19937_64 engine_;
};

// A record key in registry form ("{8-4-4-4-12}", upper-case hex), drawn from the generator.
QString GuidKey(Random& random);

} // namespace datagen
