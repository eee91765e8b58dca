/*
 * Chooses where the idle time comes from: the X11 screen-saver extension when present, then two
 * session-bus idle monitors, each wrapped as an IdleSource. CreateIdleSource tries them in that
 * order and keeps the first that answers. When none answers, it stores the reason in a shared
 * text, which IdleSourceProblem hands to the options dialog.
 */
#include "idlesources.h"

#include "core/types/logging.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>

namespace {

// A function-local static shared by CreateIdleSource and IdleSourceProblem. It stays empty until a
// search finds no source and is cleared when one answers.
QString& problem() {
    static QString text;
    return text;
}

// A method on the session bus that answers the idle time; the reply is waited for 200 ms at most,
// so a desktop service that hangs never holds up the window.
class DBusIdleSource final : public IdleSource {
public:
    DBusIdleSource(const char* name, const char* service, const char* path, const char* interface,
                   const char* method, double secondsPerUnit)
        : name_(QString::fromLatin1(name)), service_(QString::fromLatin1(service)),
          path_(QString::fromLatin1(path)), interface_(QString::fromLatin1(interface)),
          method_(QString::fromLatin1(method)), secondsPerUnit_(secondsPerUnit) {}

    QString name() const override { return name_; }

    std::optional<double> idleSeconds() override {
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected())
            return failed(QStringLiteral("no session bus"));
        const QDBusMessage reply =
            bus.call(QDBusMessage::createMethodCall(service_, path_, interface_, method_), QDBus::Block, 200);
        // An error reply, a timeout or a reply without arguments all count as failure.
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return failed(reply.errorMessage());
        bool ok = false;
        const double units = reply.arguments().constFirst().toDouble(&ok);
        // A negative or non-numeric answer is refused. Otherwise the units are scaled; for
        // example, the GNOME source's 4500 times 0.001 gives 4.5 seconds.
        if (!ok || units < 0)
            return failed(QStringLiteral("an answer that is not a count"));
        return units * secondsPerUnit_;
    }

private:
    // Only a source's first failure is logged, so repeated polls do not flood the log; every
    // failure still returns no value.
    std::optional<double> failed(const QString& why) {
        if (!failureLogged_) {
            failureLogged_ = true;
            qCWarning(lcTimer) << "the idle time source" << name_ << "did not answer:" << why;
        }
        return std::nullopt;
    }

    QString name_, service_, path_, interface_, method_;
    double secondsPerUnit_;
    bool failureLogged_ = false;
};

} // namespace

std::unique_ptr<IdleSource> CreateGnomeIdleSource() {
    return std::make_unique<DBusIdleSource>("GNOME idle monitor", "org.gnome.Mutter.IdleMonitor",
                                            "/org/gnome/Mutter/IdleMonitor/Core",
                                            "org.gnome.Mutter.IdleMonitor", "GetIdletime", 0.001);
}

std::unique_ptr<IdleSource> CreateFreedesktopIdleSource() {
    return std::make_unique<DBusIdleSource>("freedesktop screen saver", "org.freedesktop.ScreenSaver",
                                            "/org/freedesktop/ScreenSaver", "org.freedesktop.ScreenSaver",
                                            "GetSessionIdleTime", 1.0);
}

QString IdleSourceProblem() {
    return problem();
}

// Each candidate is queried once. The first one that returns any value wins, even an idle time of
// zero, since only a missing value counts as failure. The candidates not chosen are destroyed on
// return.
std::unique_ptr<IdleSource> CreateIdleSource() {
    std::vector<std::unique_ptr<IdleSource>> candidates;
    if (std::unique_ptr<IdleSource> x11 = CreateX11IdleSource())
        candidates.push_back(std::move(x11));
    candidates.push_back(CreateGnomeIdleSource());
    candidates.push_back(CreateFreedesktopIdleSource());
    for (std::unique_ptr<IdleSource>& candidate : candidates) {
        if (candidate->idleSeconds()) {
            qCInfo(lcTimer) << "idle time from" << candidate->name();
            problem().clear();
            return std::move(candidate);
        }
    }
    problem() = QCoreApplication::translate(
        "Away", "The desktop does not tell how long you have been idle: neither the X server's "
                "screen-saver extension nor an idle monitor on the session bus answered.");
    qCInfo(lcTimer) << "no idle time source answered";
    return nullptr;
}
