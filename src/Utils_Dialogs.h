#pragma once

#include "Types.h"

#include <cstdint>

/// Shows a modal message box through the application object and returns the identifier of
/// the button that closed it. Text and caption end at an embedded NUL and at 999 characters;
/// the flags are the MB_* style of the box.
int ShowMessageBox(const String& text, const String& caption, std::uint16_t flags);
