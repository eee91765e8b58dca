#pragma once

#include <functional>

class QDialog;

// Every modal dialog is started here, so a test can act on the dialog and close it with a result.
int ExecModal(QDialog& dialog);

using ModalHook = std::function<int(QDialog&)>;

// Runs a hook instead of each dialog's own event loop for the guard's lifetime, then restores
// the previous hook.
class ScopedModalHook {
public:
    [[nodiscard]] explicit ScopedModalHook(ModalHook hook);
    ~ScopedModalHook();
    ScopedModalHook(const ScopedModalHook&) = delete;
    ScopedModalHook& operator=(const ScopedModalHook&) = delete;

private:
    ModalHook previous_;
};
