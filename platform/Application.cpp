#include "Application.h"

#include "MessageBoxStyle.h"
#include "WindowRules.h"

// The default error display, the same on every platform.

void TApplication::ShowException(const std::exception& error) {
    MessageBox(window_rules::ErrorDisplayText(error.what()), title_, MB_OK | MB_ICONERROR);
}

void TApplication::ShowUnknownException() {
    MessageBox("Erreur inconnue.", title_, MB_OK | MB_ICONERROR);
}
