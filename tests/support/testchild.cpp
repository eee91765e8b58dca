// A helper process for tests that end a running program at an arbitrary moment:
//   testchild timer <program folder> <data folder> <project key>
//       times the project on a timer page whose clock runs 60 times fast (a real second is a
//       minute), prints "started <wall ms> <clock start>" and runs until killed;
//   testchild lock <data folder>
//       takes the data folder's lock, prints "locked" and runs until killed.
#include "core/data/businessobject.h"
#include "core/data/datamodule.h"
#include "core/maintenance/datafolderlock.h"
#include "core/settings/globaloptions.h"
#include "core/types/clock.h"
#include "core/types/userformats.h"
#include "gui/app/application.h"
#include "gui/timer/timercontrol.h"

#include <QApplication>
#include <QDateTime>
#include <cstdio>

namespace {

// Real time, sped up: the timer's minutes pass in seconds.
class FastClock final : public Clock {
public:
    static constexpr double kSpeed = 60;
    FastClock(TDateTime start, qint64 wallStart) : start_(start), wallStart_(wallStart) {}
    TDateTime now() const override {
        return start_ + (QDateTime::currentMSecsSinceEpoch() - wallStart_) * kSpeed / datetime::kMsPerDay;
    }

private:
    TDateTime start_;
    qint64 wallStart_;
};

int runTimer(const QString& programFolder, const QString& dataFolder, const QString& projectKey) {
    TdmData data;
    data.DataModuleCreate(dataFolder);
    TGlobalOptions options(programFolder);
    options.RefreshRate = 5;
    options.AutoStop = false;
    const qint64 wallStart = QDateTime::currentMSecsSinceEpoch();
    const TDateTime clockStart = datetime::encode(2024, 3, 5, 9, 0, 0);
    const FastClock clock(clockStart, wallStart);
    const ScopedClock installed(clock);
    auto project = std::make_shared<TProject>();
    project->KeyValue = projectKey;
    project->LoadByKey(data);
    std::unique_ptr<TTimerControl> page(
        CreatePage<TTimerControl>(QStringLiteral("Timesheet"), nullptr, data, options));
    page->SetProject(project);
    page->setRecordInterval(static_cast<int>(WorkPeriodTimer::kRecordIntervalMs / FastClock::kSpeed));
    page->HandleAction(page->StartAction);
    std::printf("started %lld %.17g\n", static_cast<long long>(wallStart), clockStart);
    std::fflush(stdout);
    return QApplication::exec();
}

int runLock(const QString& dataFolder) {
    DataFolderLock lock(dataFolder);
    if (lock.tryLock() != DataFolderLock::Result::Locked)
        return 2;
    std::printf("locked\n");
    std::fflush(stdout);
    return QApplication::exec();
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    UserFormats::install(UserFormats::fixed());
    const QStringList args = app.arguments();
    if (args.size() == 5 && args[1] == QLatin1String("timer"))
        return runTimer(args[2], args[3], args[4]);
    if (args.size() == 3 && args[1] == QLatin1String("lock"))
        return runLock(args[2]);
    std::fprintf(stderr, "usage: testchild timer <program> <data> <project> | lock <data>\n");
    return 1;
}
