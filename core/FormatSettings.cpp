#include "FormatSettings.h"

#include <atomic>

namespace {
// Set on the GUI thread; atomic so that a command-line or test thread reading it is sound too.
std::atomic<char> currentSeparator{'.'};
} // namespace

char DecimalSeparator() noexcept {
    return currentSeparator.load(std::memory_order_relaxed);
}

void SetDecimalSeparator(char separator) noexcept {
    currentSeparator.store(separator, std::memory_order_relaxed);
}
