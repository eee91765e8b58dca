#include "modal.h"

#include <QDialog>
#include <utility>

namespace {
ModalHook& hook() {
    static ModalHook installed;
    return installed;
}
} // namespace

int ExecModal(QDialog& dialog) {
    if (hook()) {
        // Dialogs set themselves up on showing; tests see them as a user would.
        dialog.show();
        const int result = hook()(dialog);
        dialog.done(result);
        dialog.hide();
        return result;
    }
    return dialog.exec();
}

ScopedModalHook::ScopedModalHook(ModalHook hook_) : previous_(std::exchange(hook(), std::move(hook_))) {}

ScopedModalHook::~ScopedModalHook() {
    hook() = std::move(previous_);
}
