#pragma once

#include <functional>

class QDialog;

// Every modal dialog is started here, so a test can act on the dialog and close it with a result.
int ExecModal(QDialog& dialog);

using ModalHook = std::function<int(QDialog&)>;
// Installs a hook that runs instead of the dialog's own event loop (empty restores exec()).
void InstallModalHook(ModalHook hook);
