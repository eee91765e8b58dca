// One poll of the desktop's idle time, the timer's only work every 30 s while it runs: the X
// server's screen-saver extension, and a method call over the session bus to a service answering
// as the freedesktop screen saver does (KDE's and GNOME's answer the same way, one round trip).
// The CPU column counts the whole process, so the bus poll includes Qt's D-Bus thread and the
// stand-in service's own work: an upper bound.
//
//   dbus-run-session -- xvfb-run -a ./idle_bench
#include "gui/timer/idlesources.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QGuiApplication>
#include <QThread>
#include <benchmark/benchmark.h>

namespace {

class StandInScreenSaver final : public QDBusVirtualObject {
public:
    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        if (message.member() != QLatin1String("GetSessionIdleTime"))
            return false;
        connection.send(message.createReply(QVariant::fromValue(quint32{42})));
        return true;
    }
};

void BM_PollX11(benchmark::State& state) {
    const std::unique_ptr<IdleSource> source = CreateX11IdleSource();
    if (!source) {
        state.SkipWithError("no X11 display with the screen-saver extension (run under xvfb-run)");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(source->idleSeconds());
}

void BM_PollSessionBus(benchmark::State& state) {
    if (!QDBusConnection::sessionBus().isConnected()) {
        state.SkipWithError("no session bus (run under dbus-run-session)");
        return;
    }
    // Served on a connection and a thread of its own, as another process would serve it: a call
    // from the session connection then goes through the bus daemon.
    QThread serving;
    serving.start();
    StandInScreenSaver service;
    service.moveToThread(&serving);
    QDBusConnection other =
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("stand-in"));
    if (!other.registerService(QStringLiteral("org.freedesktop.ScreenSaver")) ||
        !other.registerVirtualObject(QStringLiteral("/org/freedesktop/ScreenSaver"), &service)) {
        state.SkipWithError("the stand-in screen saver could not be registered");
    } else {
        const std::unique_ptr<IdleSource> source = CreateFreedesktopIdleSource();
        if (!source->idleSeconds()) {
            state.SkipWithError("the stand-in screen saver did not answer");
        } else {
            for (auto _ : state)
                benchmark::DoNotOptimize(source->idleSeconds());
        }
    }
    other.unregisterObject(QStringLiteral("/org/freedesktop/ScreenSaver"));
    other.unregisterService(QStringLiteral("org.freedesktop.ScreenSaver"));
    QDBusConnection::disconnectFromBus(QStringLiteral("stand-in"));
    serving.quit();
    serving.wait();
}

} // namespace

BENCHMARK(BM_PollX11)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();
BENCHMARK(BM_PollSessionBus)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
