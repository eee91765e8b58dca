// Writes a large, reproducible data folder for benchmarks and for trying the program on big data.
//
//   horalyn_generate --folder PATH [--clients N] [--projects N] [--timesheets N] [--accounts N]
//                    [--vehicles N] [--seed S] [--replace]

#include "core/types/error.h"
#include "generator/datagenerator.h"

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>
#include <iostream>

namespace {

// Prints the accepted options to standard error and returns 2, which main passes on as the exit
// status for any malformed command line.
int usage() {
    std::cerr << "usage: horalyn_generate --folder PATH [--clients N] [--projects N] [--timesheets N]\n"
                 "                        [--accounts N] [--vehicles N] [--seed S] [--replace]\n";
    return 2;
}

// Accepts only text that parses as a 64-bit integer and is not negative: "12" passes, "-5" and
// "abc" fail.
bool number(const QString& text, qint64& value) {
    bool ok = false;
    value = text.toLongLong(&ok);
    return ok && value >= 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    datagen::Options options;
    const QStringList args = QCoreApplication::arguments();
    // Every option except --replace takes the next argument as its value, so an option given last
    // with no value ends in usage.
    for (int i = 1; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (arg == QLatin1String("--replace")) {
            options.replace = true;
            continue;
        }
        if (i + 1 >= args.size())
            return usage();
        const QString value = args[++i];
        qint64 n = 0;
        // --folder is tested before number(), so its value may be any text; every other value must
        // be a non-negative number, and an unknown option with a numeric value still reaches the
        // final else.
        if (arg == QLatin1String("--folder"))
            options.folder = value;
        else if (!number(value, n))
            return usage();
        else if (arg == QLatin1String("--clients"))
            options.sizes.clients = n;
        else if (arg == QLatin1String("--projects"))
            options.sizes.projects = n;
        else if (arg == QLatin1String("--timesheets"))
            options.sizes.timesheets = n;
        else if (arg == QLatin1String("--accounts"))
            options.sizes.accounts = n;
        else if (arg == QLatin1String("--vehicles"))
            options.sizes.vehicles = n;
        else if (arg == QLatin1String("--seed"))
            options.seed = static_cast<quint64>(n);
        else
            return usage();
    }
    // A folder is required; sizes and seed keep the Options defaults when not given.
    if (options.folder.isEmpty())
        return usage();
    // Any std::exception from generation is printed and gives exit status 1.
    try {
        const datagen::Summary summary = datagen::GenerateData(options);
        // The labels follow table indices 0 to 4 as GenerateData writes them, the same order as
        // fileBytes.
        const char* names[] = {"client.dat", "project.dat", "timesheet.dat", "account.dat", "vehicle.dat"};
        const qint64 rows[] = {summary.written.clients, summary.written.projects, summary.written.timesheets,
                               summary.written.accounts, summary.written.vehicles};
        qint64 total = 0;
        for (int i = 0; i < 5; ++i) {
            std::printf("%-14s %10lld rows %12lld bytes\n", names[i], static_cast<long long>(rows[i]),
                        static_cast<long long>(summary.fileBytes[static_cast<size_t>(i)]));
            total += summary.fileBytes[static_cast<size_t>(i)];
        }
        // "total " plus a 37-wide field fills 43 columns, the same as 14 + 1 + 10 + 6 + 12 in the
        // lines above, so the byte counts line up.
        std::printf("total %37lld bytes in %.2f s (seed %llu)\n", static_cast<long long>(total),
                    summary.seconds, static_cast<unsigned long long>(options.seed));
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return 1;
    }
    return 0;
}
