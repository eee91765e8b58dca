// Kept apart: the X11 headers define macros (None, Bool, Status) that clash with Qt's names.
#include "idlesources.h"

#include <QGuiApplication>

#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

namespace {

// Reads the idle time the X server keeps for its screen saver. The info block is allocated once,
// reused on every query and freed in the destructor, so copying is deleted to keep it from being
// freed twice.
class X11IdleSource final : public IdleSource {
public:
    explicit X11IdleSource(Display* display) : display_(display), info_(XScreenSaverAllocInfo()) {}
    ~X11IdleSource() override { XFree(info_); }
    X11IdleSource(const X11IdleSource&) = delete;
    X11IdleSource& operator=(const X11IdleSource&) = delete;

    QString name() const override { return QStringLiteral("X11 screen-saver extension"); }

    // The server counts idle milliseconds, so 90500 becomes 90.5 seconds. A failed allocation or a
    // failed query yields no value.
    std::optional<double> idleSeconds() override {
        if (!info_ || !XScreenSaverQueryInfo(display_, DefaultRootWindow(display_), info_))
            return std::nullopt;
        return static_cast<double>(info_->idle) / 1000.0;
    }

private:
    Display* display_;
    XScreenSaverInfo* info_;
};

} // namespace

// Returns nullptr when the application does not run on X11 or the server lacks the screen-saver
// extension, so the caller can try the next source.
std::unique_ptr<IdleSource> CreateX11IdleSource() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* display = x11 ? x11->display() : nullptr;
    if (!display)
        return nullptr;
    int event = 0;
    int error = 0;
    if (!XScreenSaverQueryExtension(display, &event, &error))
        return nullptr;
    return std::make_unique<X11IdleSource>(display);
}
