#pragma once

#include <functional>
#include <stdexcept>

/// Start-up of a program: the application object, its forms and the message loop, with the
/// report of a failure before the loop runs.

/// The display server cannot be reached: the program cannot start.
class EPlatformError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Runs a program: creates the application object, lets `createForms` create the forms, and
/// runs the message loop. An error before the loop, or a display that cannot be opened, is
/// reported as "Erreur d'application" and gives exit code 1.
int RunApplication(int argc, char** argv, const std::function<void()>& createForms);
