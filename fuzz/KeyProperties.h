#pragma once

#include <cstddef>
#include <cstdint>

/// Checks what must hold of the key computation for one input: its first byte is the decimal
/// separator, the rest the account text. Aborts with a message when something does not hold.
void CheckKeyProperties(const std::uint8_t* data, std::size_t size);
