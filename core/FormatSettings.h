#pragma once

/// The decimal separator in force for reading and writing numbers; the application object
/// keeps it in step with the user's locale.
[[nodiscard]] char DecimalSeparator() noexcept;

void SetDecimalSeparator(char separator) noexcept;
